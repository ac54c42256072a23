/*
 * Turns an entry number into the text a dialog shows, and lets the user pick another entry from a
 * pop-up list. Both go through one fallback for numbers outside the list, so the text shown and
 * the line first highlighted agree. Storing the choice is left to the caller.
 */
#include "prefs/setting_list.h"

#include <string>
#include <vector>

#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/popup_menu.h"

namespace prefs {

namespace {

bool in_list(const SettingList& list, int entry) {
    return entry >= 1 && entry <= static_cast<int>(list.texts.size());
}

// The fallback needs at least one text in the list. With three texts, 0 and 4 both become 1, and 3
// stays 3.
int shown_entry(const SettingList& list, int entry) { return in_list(list, entry) ? entry : 1; }

}  // namespace

std::string_view setting_text(const SettingList& list, int entry) {
    return list.texts[static_cast<std::size_t>(shown_entry(list, entry) - 1)];
}

void show_setting(const SettingList& list, int entry, int row, int column, int attr) {
    std::string text(setting_text(list, entry));
    // Pads or cuts to a fixed width, so a shorter value wipes out the tail of a longer one drawn
    // there before.
    text.resize(static_cast<std::size_t>(list.shown_width), ' ');
    platform::write_text(text, row, column, attr);
}

int choose_setting(const SettingList& list, int entry, int row, int column) {
    const std::vector<std::string> items(list.texts.begin(), list.texts.end());
    const widgets::ChooserColours colours = widgets::chooser_colours();
    // The caller must catch a 0 before storing the result, since setting_text would show it as
    // entry 1.
    return widgets::show_popup_menu({.title = std::string(list.title),
                                     .top = row,
                                     .left = column,
                                     .width = list.list_width,
                                     .normal_attr = colours.normal,
                                     .highlight_attr = colours.highlight,
                                     .title_attr = colours.title,
                                     .shadow = widgets::Shadow::kBelowRight,
                                     .explode = true,
                                     .sound = widgets::Sound::kNone,
                                     .mouse = platform::mouse_present,
                                     .first_item = shown_entry(list, entry)},
                                    items);
}

}  // namespace prefs
