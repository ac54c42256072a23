#pragma once
// The pull-down menu bar.
#include <array>
#include <cstdint>
#include <string>

namespace ui {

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

// Shows the bar and runs it until the user chooses an item or leaves.
// chosen_menu gets the current menu; chosen_item the chosen item, or 0 when
// the user cancelled or the choice was not usable. A negative chosen_item on
// entry makes a chosen item flash. start_menu and chosen_menu may be the same
// variable. Item texts are padded while the bar runs and trimmed back after;
// marks change as items are chosen; nothing else is changed.
void PULLDOWN(std::string& bar, std::int16_t& bar_row, std::int16_t& bar_col,
              std::int16_t& normal_attr, std::int16_t& hot_attr, std::int16_t& selected_attr,
              std::int16_t& disabled_attr, MenuCounts& title_hot, ItemNumbers& item_hot,
              MenuCounts& widths, MenuCounts& counts, ItemTexts& texts, ItemNumbers& enabled,
              ItemNumbers& marks, std::int16_t& mouse_present, std::int16_t& close_flag,
              std::int16_t& start_menu, std::int16_t& shadow, std::int16_t& beep,
              std::int16_t& chosen_menu, std::int16_t& chosen_item);

}  // namespace ui
