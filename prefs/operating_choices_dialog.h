#pragma once
// The "Operating Choices" dialog of the Preferences menu: the back-up method,
// the country setting, the directory display and the error sound, each
// picked from a list.
namespace prefs {

// Works on copies of the four settings and writes them into the in-memory
// configuration only when accepted. Returns the key that ended it: F1 (-59)
// when accepted, Esc (27) or F2 (-60) when cancelled; the caller keeps or
// throws away the changes by that key.
int run_operating_choices_dialog();

}  // namespace prefs
