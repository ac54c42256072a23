#pragma once
// The help that the Preferences dialogs show on F10: one topic of the
// program's help file, by its key ("Pref_FY").
#include <string>

namespace prefs {

// What shows a help topic: given the topic's key, it shows the topic and
// returns once the user has closed it, leaving the screen as it found it.
using HelpViewer = void (*)(const std::string& topic);

// Replaces the help viewer (tests record the topics asked for); nullptr puts
// back the program's own, which reads the help file in the program directory.
void set_help_viewer(HelpViewer viewer);

void show_help_topic(const std::string& topic);

}  // namespace prefs
