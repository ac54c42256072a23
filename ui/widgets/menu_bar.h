#pragma once
// The pull-down menu bar (PULLDOWN).
#include <array>
#include <cstdint>
#include <string>

#include "ui/widgets/window.h"

namespace widgets {

// Menu tables, indexed [menu 0-10][item 0-20]; row and column 0 are unused.
inline constexpr int kMaxMenus = 11;
inline constexpr int kMaxItems = 21;

template <typename T>
using PerMenu = std::array<T, kMaxMenus>;
template <typename T>
using PerItem = std::array<std::array<T, kMaxItems>, kMaxMenus>;

using MenuCounts = PerMenu<std::int16_t>;
using ItemNumbers = PerItem<std::int16_t>;
using ItemTexts = PerItem<std::string>;

// What the menus hold: per menu its item count, box width and the hot
// letter's place in its title; per item its text ("~" a separator), hot
// letter's place, enabled flag and mark.
struct MenuTables {
    MenuCounts counts{};
    MenuCounts widths{};
    MenuCounts title_hot{};
    ItemTexts texts{};
    ItemNumbers hot{};
    ItemNumbers enabled{};
    ItemNumbers marks{};
};

struct MenuBar {
    std::string line{};  // the titles, separated by blanks
    int row = 1;
    int column = 1;
    int normal_attr = 0x70;
    int hot_attr = 0x7F;
    int selected_attr = 0x07;
    int disabled_attr = 0x78;
    std::int16_t mouse = 0;        // the mouse flag: 0 keyboard only
    bool close_on_leaving = true;  // the open menu is closed when the bar is left
    int start_menu = 1;
    Shadow shadow = Shadow::kBelowRight;  // of the menu boxes
    bool beep = true;                     // a key or click the bar cannot use beeps
    bool flash_choice = false;            // a chosen item flashes
};

struct MenuChoice {
    int menu = 1;  // the menu current when the bar was left
    int item = 0;  // the chosen item, 0 when the user cancelled or the choice was not usable
};

// Shows the bar and runs it until the user chooses an item or leaves. Item
// texts are padded while the bar runs and trimmed back after; marks change as
// items are chosen; nothing else in the tables is changed.
MenuChoice run_menu_bar(const MenuBar& bar, MenuTables& tables);

}  // namespace widgets
