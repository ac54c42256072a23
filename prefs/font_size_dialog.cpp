/*
 * Runs a small modal dialog that asks for one number, with a note below it and an Ok and a Cancel
 * button. The loop in ask_font_size keeps the focus, the text typed so far and a result that stays
 * below 0 until there is an answer. On each turn edit_focused waits on the field or button with
 * the focus, then a key or click that means a button is turned into F7 or Esc, and the switch ends
 * the loop or moves the focus.
 */
#include "prefs/font_size_dialog.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/cp437.h"
#include "base/text.h"
#include "prefs/dialog_buttons.h"
#include "prefs/dialog_frame.h"
#include "prefs/field_answer.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/message_box.h"

namespace prefs {

namespace {

using base::operator""_cp;

constexpr int kTextAttr = 0x07;
constexpr int kEditAttr = 0x70;
constexpr int kFieldRow = 9;
constexpr int kFieldColumn = 48;
constexpr const char* kFunctionKeys = "7oC";
constexpr ButtonRow kButtons{
    .row = 11, .ok_column = 31, .cancel_column = 41, .help_column = 0, .function_keys = kFunctionKeys};

enum class Focus : int { kField = 0, kOk, kCancel };

// The whole trimmed text must be a number: empty text, a value too large for an int, or other
// characters after the digits give 0, so "1x" is 0 and not 1.
int number_of(const std::string& digits) {
    const std::string text = base::trim_field(digits);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string note_text(std::string_view font_name, FontMeasure measure) {
    const bool points = measure == FontMeasure::kPointSize;
    return std::string("Font Size■Enter the |"_cp) + base::trim_field(font_name) +
           (points ? "| point size" : "| character pitch") +
           " you would like to use in printing. 10 or 12 is typical; " + (points ? "14 pts" : "8 cpi") +
           " is good for emphasis.";
}

// The edited text is copied back whatever key ended the field, so it survives a move to the
// buttons and back, and F7 on a button still finds the latest entry.
FieldAnswer edit_focused(Focus focus, std::string& text) {
    switch (focus) {
        case Focus::kField: {
            widgets::show_function_keys(kFunctionKeys);
            FieldAnswer answer = edit_field({.row = kFieldRow,
                                             .column = kFieldColumn,
                                             .length = 2,
                                             .type = "I",
                                             .edit_attr = kEditAttr,
                                             .exit_attr = kTextAttr,
                                             .mouse = platform::mouse_present,
                                             .text = text});
            text = answer.text;
            return answer;
        }
        case Focus::kOk:
            return wait_on_button(kButtons, Button::kOk);
        case Focus::kCancel:
            return wait_on_button(kButtons, Button::kCancel);
    }
    return {};
}

}  // namespace

int ask_font_size(std::string_view font_name, FontMeasure measure) {
    // Saved before the note is drawn, so that the restore at the end takes away the note and the
    // frame together.
    const platform::ScreenSave saved = platform::save_screen();
    widgets::show_message({.row = 15, .column = 10, .width = 60, .kind = widgets::MessageKind::kMessage},
                          note_text(font_name, measure));
    draw_dialog_frame({.title = "Scalable Font Size",
                       .top = 8,
                       .left = 28,
                       .bottom = 12,
                       .right = 52,
                       .separator_row = 10});
    platform::write_text(measure == FontMeasure::kPointSize ? "Point size" : "Character pitch", kFieldRow, 30,
                         kTextAttr);
    draw_buttons(kButtons);
    std::string text = "12";
    platform::write_text(text, kFieldRow, kFieldColumn, kTextAttr);
    Focus focus = Focus::kField;
    int result = -1;
    while (result < 0) {
        const FieldAnswer answer = edit_focused(focus, text);
        int key = answer.key;
        // A click on Ok or Cancel becomes the button's key; one that hits neither keeps -1, falls
        // to the default case below, and the wait starts again.
        if (key == -1) {
            const Button b = button_at(kButtons, answer.row, answer.column);
            if (b == Button::kOk) key = platform::kF7;
            if (b == Button::kCancel) key = platform::kEsc;
        } else if (key == platform::kEnter && focus == Focus::kOk) {
            key = platform::kF7;
        } else if (key == platform::kEnter && focus == Focus::kCancel) {
            key = platform::kEsc;
        }
        switch (key) {
            case platform::kF7:
                result = number_of(text);
                break;
            case platform::kEsc:
                result = 0;
                break;
            case platform::kTab:
            case platform::kEnter:
            case platform::kDown:
                // Held at Cancel, with no wrap to the field: from Ok, 1 + 1 = 2 is Cancel, and
                // from there min(3, 2) stays 2.
                focus = static_cast<Focus>(
                    std::min(static_cast<int>(focus) + 1, static_cast<int>(Focus::kCancel)));
                break;
            case platform::kUp:
            case platform::kShiftTab:
                focus = static_cast<Focus>(
                    std::max(static_cast<int>(focus) - 1, static_cast<int>(Focus::kField)));
                break;
            default:
                break;
        }
    }
    platform::restore_screen(saved);
    return result;
}

}  // namespace prefs
