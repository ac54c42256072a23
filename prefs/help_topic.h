#pragma once
// The help that the Preferences dialogs show on F10 (their HELP call): one
// topic of the program's help file, by its key ("Pref_FY").
#include <string>

namespace prefs {

// What shows a help topic: given the topic's key, it shows the topic and
// returns once the user has closed it, leaving the screen as it found it.
using HelpViewer = void (*)(const std::string& topic);

// Installs the help viewer (the program's main does); nullptr takes it out.
void set_help_viewer(HelpViewer viewer);

// Shows the topic through the installed viewer. Without one, a Note box says
// that the help of the topic is not installed, and waits for Ok.
void show_help_topic(const std::string& topic);

}  // namespace prefs
