#pragma once
// The menu bar line and the five menu definitions, and the tables PULLDOWN
// works on.
#include <cstdint>
#include <string>

#include "ui/widgets/menu_bar.h"

namespace core {

struct MenuTables {
    ui::MenuCounts counts{};
    ui::MenuCounts widths{};
    ui::MenuCounts title_hot{};
    ui::ItemTexts texts{};
    ui::ItemNumbers hot{};
    ui::ItemNumbers enabled{};
    ui::ItemNumbers marks{};
};

inline constexpr int kMenuCount = 5;
enum Menu : int { kFileMenu = 1, kJobsMenu, kReportsMenu, kPreferencesMenu, kHelpMenu };

// "  File  Jobs  Reports  Preferences", blanks, "Help" at column 74, three blanks.
std::string menu_bar_line();

// Reads the built-in definitions of the five menus in order; every title's
// hot letter is its first.
void read_menu_definitions(MenuTables& t);

}  // namespace core
