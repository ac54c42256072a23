#pragma once
// The menu bar line and the five menu definitions.
#include <string>

#include "ui/widgets/menu_bar.h"

namespace shell {

inline constexpr int kMenuCount = 5;
enum Menu : int { kFileMenu = 1, kJobsMenu, kReportsMenu, kPreferencesMenu, kHelpMenu };

// "  File  Jobs  Reports  Preferences", blanks, "Help" at column 74, three blanks.
std::string menu_bar_line();

// Reads the built-in definitions of the five menus in order; every title's
// hot letter is its first.
void read_menu_definitions(widgets::MenuTables& t);

}  // namespace shell
