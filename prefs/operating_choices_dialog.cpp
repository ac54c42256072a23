#include "prefs/operating_choices_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "data/config.h"
#include "prefs/abandon_question.h"
#include "prefs/dialog_buttons.h"
#include "prefs/dialog_frame.h"
#include "prefs/field_answer.h"
#include "prefs/help_topic.h"
#include "prefs/setting_list.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/dialog_sounds.h"
#include "ui/widgets/function_key_bar.h"

namespace prefs {

namespace {

using platform::write_text;

constexpr int kTextAttr = 0x07;
constexpr int kFocusAttr = 0x0E;  // the label of the setting with the focus, as a button's
constexpr int kLabelColumn = 17;
constexpr int kValueColumn = 36;
constexpr ButtonRow kButtons{.row = 14, .ok_column = 17, .cancel_column = 36, .help_column = 56};
constexpr const char* kHelpTopic = "Pref_Ops";
// "+" ending a field, as the field's exit key decodes it.
constexpr int kPlus = -43;

constexpr std::string_view kBackupMethods[] = {"DOS Copy", "ARJ", "LHArc", "PKZip"};
constexpr std::string_view kCountries[] = {"U.S.A. only", "Canada only", "U.S.A. plus Canada",
                                           "Canada plus U.S.A.", "International"};
constexpr std::string_view kDirectoryDisplays[] = {"Name followed by description", "DOS file name only",
                                                   "Description followed by name"};
constexpr std::string_view kErrorSounds[] = {"No sound", "Squeak on errors", "Tick on errors",
                                             "Beep on errors"};

struct Setting {
    std::string_view label;
    std::int16_t data::ConfigRecord::*field;
    int first_value;  // the value stored for the list's first entry
    SettingList list;
    const char* help_topic;
    bool arrows_open;  // Left and Right open the list too
};

constexpr int kSettingCount = 4;

constexpr std::array<Setting, kSettingCount> kSettings{{
    {.label = "Back-up method",
     .field = &data::ConfigRecord::backup_method,
     .first_value = 1,
     .list = {.title = "Back-up Method", .list_width = 16, .texts = kBackupMethods, .shown_width = 18},
     .help_topic = "Pref_Backup",
     .arrows_open = true},
    {.label = "Country setting",
     .field = &data::ConfigRecord::country,
     .first_value = 1,
     .list = {.title = "Country Setting", .list_width = 22, .texts = kCountries, .shown_width = 18},
     .help_topic = "Pref_Country",
     .arrows_open = false},
    {.label = "Directory display",
     .field = &data::ConfigRecord::directory_display,
     .first_value = -1,
     .list = {.title = "Directory display", .list_width = 32, .texts = kDirectoryDisplays, .shown_width = 28},
     .help_topic = "Pref_DirFmt",
     .arrows_open = false},
    {.label = "Beep on errors?",
     .field = &data::ConfigRecord::error_sound,
     .first_value = 0,
     .list = {.title = "Beep on errors?", .list_width = 25, .texts = kErrorSounds, .shown_width = 28},
     .help_topic = "Pref_ErrSnd",
     .arrows_open = false},
}};

// The items in focus order: the four settings, then Ok, Cancel and Help.
// Drawing, clicks and the focus go by their places.
struct Item {
    int row;
    int first_column;
    int last_column;
};

constexpr std::array<Item, 7> kItems{
    {{6, 36, 64}, {8, 36, 64}, {10, 36, 64}, {12, 36, 64}, {14, 17, 25}, {14, 36, 44}, {14, 56, 64}}};
constexpr int kOkItem = 4;
constexpr int kHelpItem = 6;
constexpr int kNoItem = -1;

constexpr std::array<Button, 3> kButtonOfItem{Button::kOk, Button::kCancel, Button::kHelp};
// What a click on Ok, Cancel and Help stands for.
constexpr std::array<int, 3> kKeyOfClick{platform::kF1, platform::kEsc, platform::kF10};
// The tone of a click that hits no item.
constexpr int kMissTone = 200;
constexpr double kMissTicks = 4;

bool is_setting(int item) { return item < kSettingCount; }
Button button_of(int item) { return kButtonOfItem[static_cast<std::size_t>(item - kOkItem)]; }

int item_at(int row, int column) {
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const Item& it = kItems[i];
        if (row == it.row && column >= it.first_column && column <= it.last_column)
            return static_cast<int>(i);
    }
    return kNoItem;
}

// The working copies: each setting as its entry in the list (from 1).
struct Choices {
    std::array<int, kSettingCount> entries{};
    bool changed = false;
};

const Setting& setting(int item) { return kSettings[static_cast<std::size_t>(item)]; }
int row_of(int item) { return kItems[static_cast<std::size_t>(item)].row; }

Choices stored_choices() {
    Choices c;
    for (int i = 0; i < kSettingCount; ++i)
        c.entries[static_cast<std::size_t>(i)] =
            data::program_config.*setting(i).field - setting(i).first_value + 1;
    return c;
}

void store_choices(const Choices& c) {
    for (int i = 0; i < kSettingCount; ++i)
        data::program_config.*setting(i).field =
            static_cast<std::int16_t>(c.entries[static_cast<std::size_t>(i)] + setting(i).first_value - 1);
}

void draw_label(int item, int attr) { write_text(setting(item).label, row_of(item), kLabelColumn, attr); }

void show_choice(const Choices& c, int item) {
    show_setting(setting(item).list, c.entries[static_cast<std::size_t>(item)], row_of(item), kValueColumn,
                 kTextAttr);
}

void draw_dialog(const Choices& c) {
    draw_dialog_frame(
        {.title = "Operating Choices", .top = 5, .left = 15, .bottom = 15, .right = 65, .separator_row = 13});
    for (int i = 0; i < kSettingCount; ++i) {
        draw_label(i, kTextAttr);
        show_choice(c, i);
    }
    draw_buttons(kButtons);
}

// The focus on a setting: its label highlighted while a key or a click is
// awaited at its value.
FieldAnswer wait_on_setting(int item) {
    widgets::show_function_keys("12370AC");
    draw_label(item, kFocusAttr);
    // A field of no characters: it only waits. The arrows that open the
    // list end the wait.
    const FieldAnswer answer = edit_field({.row = row_of(item),
                                           .column = kValueColumn,
                                           .length = 0,
                                           .type = "x",
                                           .mouse = platform::mouse_present,
                                           .arrows_end = setting(item).arrows_open});
    draw_label(item, kTextAttr);
    return answer;
}

bool opens_list(int item, const FieldAnswer& answer) {
    if (answer.key == platform::kF3) return true;
    if (answer.key == kClick) return item_at(answer.row, answer.column) == item;
    return setting(item).arrows_open && (answer.key == platform::kLeft || answer.key == platform::kRight);
}

// Opens the setting's list and takes the entry chosen. Returns false when the
// list was left with Esc.
bool choose(Choices& c, int item) {
    int& entry = c.entries[static_cast<std::size_t>(item)];
    const int chosen = choose_setting(setting(item).list, entry, row_of(item), kValueColumn);
    if (chosen == 0) return false;
    if (chosen != entry) c.changed = true;
    entry = chosen;
    show_choice(c, item);
    return true;
}

// A click gives the focus to the item it hits; on a button it stands for
// the button's key, returned. Returns 0 otherwise.
int apply_click(const FieldAnswer& answer, int& focus) {
    const int item = item_at(answer.row, answer.column);
    if (item == kNoItem) {
        widgets::tone_ticks(kMissTone, kMissTicks);
        return 0;
    }
    focus = item;
    return is_setting(item) ? 0 : kKeyOfClick[static_cast<std::size_t>(item - kOkItem)];
}

// Waits on the item with the focus and does what a setting does with the key
// (its help, its list). Returns the key left for the dialog.
int key_on(int focus, Choices& c, FieldAnswer& answer) {
    if (!is_setting(focus)) {
        answer = wait_on_button(kButtons, button_of(focus));
        return answer.key == platform::kEnter ? key_of_enter_on(button_of(focus)) : answer.key;
    }
    for (;;) {
        answer = wait_on_setting(focus);
        if (answer.key != platform::kF10) break;
        show_help_topic(setting(focus).help_topic);
    }
    if (opens_list(focus, answer) && !choose(c, focus)) return platform::kEsc;
    return answer.key;
}

}  // namespace

int run_operating_choices_dialog() {
    Choices choices = stored_choices();
    draw_dialog(choices);
    int focus = 0;
    for (;;) {
        FieldAnswer answer;
        int key = key_on(focus, choices, answer);
        if (key == kClick) key = apply_click(answer, focus);
        switch (key) {
            case platform::kEnter:
            case platform::kTab:
            case platform::kDown:
            case kPlus:
                focus = std::min(focus + 1, kHelpItem);
                break;
            case platform::kUp:
            case platform::kShiftTab:
                focus = std::max(focus - 1, 0);
                break;
            case platform::kF1:
                store_choices(choices);
                return key;
            case platform::kEsc:
            case platform::kF2:
                if (!choices.changed || abandon_changes()) return key;
                break;
            case platform::kF10:
                show_help_topic(kHelpTopic);
                break;
            default:
                break;
        }
    }
}

}  // namespace prefs
