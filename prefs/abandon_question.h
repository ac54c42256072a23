#pragma once
// The question a Preferences dialog asks when it is cancelled after a change.
namespace prefs {

// "Information has been entered or changed. Do you want to abandon it?",
// Yes or No, with the error sound of the configuration. True for Yes.
bool abandon_changes();

}  // namespace prefs
