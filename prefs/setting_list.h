#pragma once
// The lists a setting is picked from (BKMETHOD, COUNTRY and the directory
// display and error sound lists): the text of each value and its pop-up list.
#include <span>
#include <string_view>

namespace prefs {

struct SettingList {
    std::string_view title{};                   // of the pop-up list
    int list_width = 3;                         // frame included
    std::span<const std::string_view> texts{};  // entry 1 first
    int shown_width = 1;                        // the text in the dialog, padded with blanks
};

// The text of an entry (from 1); of entry 1 when the entry is not in the list.
std::string_view setting_text(const SettingList& list, int entry);

// The text of an entry at row and column, padded to the list's shown width.
void show_setting(const SettingList& list, int entry, int row, int column, int attr);

// Opens the pop-up list with its top left corner at row and column and the
// entry highlighted (entry 1 when the entry is not in the list). Returns the
// chosen entry, or 0 when the list was left with Esc or the right button.
int choose_setting(const SettingList& list, int entry, int row, int column);

}  // namespace prefs
