/*
 * Draws a dialog's row of buttons, finds the button under a click, and lets one button hold the
 * focus while a key is awaited. Drawing, hit testing and focus all take their columns from the
 * same ButtonRow, so they agree on where a button stands. Waiting reuses the text-field editor, so
 * a button answers in the same form as a field.
 */
#include "prefs/dialog_buttons.h"

#include <string>
#include <string_view>

#include "base/cp437.h"
#include "ui/platform/colour.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/function_key_bar.h"

namespace prefs {

namespace {

using base::operator""_cp;
using platform::write_text;

constexpr int kButtonAttr = 0x07;
constexpr int kOkMarkAttr = 0x0A;
constexpr int kCancelMarkAttr = 0x0C;
constexpr int kHelpMarkAttr = 0x0F;
constexpr int kFocusAttr = 0x0E;

// Both faces fill the same eight columns, so drawing one over the other leaves nothing behind.
struct ButtonLook {
    std::string_view face;
    std::string_view focused;
    const char* function_keys;
};

const ButtonLook& look(Button button) {
    static const ButtonLook kOk{"  √ Ok  "_cp, " « Ok » "_cp, "12AC="};
    static const ButtonLook kCancel{"X Cancel", "«Cancel»"_cp, "12AC-"};
    static const ButtonLook kHelp{" ¡Help! "_cp, "« Help »"_cp, "12AC^"};
    switch (button) {
        case Button::kOk:
            return kOk;
        case Button::kCancel:
            return kCancel;
        default:
            return kHelp;
    }
}

int column_of(const ButtonRow& buttons, Button button) {
    switch (button) {
        case Button::kOk:
            return buttons.ok_column;
        case Button::kCancel:
            return buttons.cancel_column;
        default:
            return buttons.help_column;
    }
}

// The whole face is written first and single marks are then written over it in their own
// attributes. The substr offsets count characters because the CP437 text has one byte for each: in
// "  √ Ok  " the mark is at offset 2.
void draw_button(const ButtonRow& buttons, Button button) {
    const int column = column_of(buttons, button);
    const std::string_view face = look(button).face;
    write_text(face, buttons.row, column, kButtonAttr);
    const bool colour = platform::is_colour_display();
    if (button == Button::kOk && colour) write_text(face.substr(2, 1), buttons.row, column + 2, kOkMarkAttr);
    if (button == Button::kCancel && colour)
        write_text(face.substr(0, 1), buttons.row, column, kCancelMarkAttr);
    if (button == Button::kHelp) {
        write_text(face.substr(1, 1), buttons.row, column + 1, kHelpMarkAttr);
        write_text(face.substr(6, 1), buttons.row, column + 6, kHelpMarkAttr);
    }
}

// Only Help can be absent, shown by column 0; Ok and Cancel are taken to be in the row.
bool has_button(const ButtonRow& buttons, Button button) {
    return button != Button::kHelp || buttons.help_column > 0;
}

}  // namespace

void draw_buttons(const ButtonRow& buttons) {
    for (Button b : {Button::kOk, Button::kCancel, Button::kHelp})
        if (has_button(buttons, b)) draw_button(buttons, b);
}

Button button_at(const ButtonRow& buttons, int row, int column) {
    if (row != buttons.row) return Button::kNone;
    for (Button b : {Button::kOk, Button::kCancel, Button::kHelp}) {
        if (!has_button(buttons, b)) continue;
        const int first = column_of(buttons, b);
        // With a first column of 16, columns 16 to 23 hit the button and 24 does not.
        if (column >= first && column < first + kButtonWidth) return b;
    }
    return Button::kNone;
}

int key_of_enter_on(Button button) {
    switch (button) {
        case Button::kOk:
            return platform::kF1;
        case Button::kCancel:
            return platform::kEsc;
        case Button::kHelp:
            return platform::kF10;
        case Button::kNone:
            break;
    }
    // Without a button Enter keeps its own meaning, which lets a dialog pass its text fields
    // through here too.
    return platform::kEnter;
}

FieldAnswer wait_on_button(const ButtonRow& buttons, Button button) {
    const int column = column_of(buttons, button);
    write_text(look(button).focused, buttons.row, column, kFocusAttr);
    widgets::show_function_keys(
        std::string(buttons.function_keys.empty() ? look(button).function_keys : buttons.function_keys));
    // A field of no characters: it only waits for a key or a click.
    const FieldAnswer answer = edit_field(
        {.row = buttons.row, .column = column, .length = 0, .type = "x", .mouse = platform::mouse_present});
    // Puts the plain face back over the highlight, whatever key or click ended the wait.
    draw_button(buttons, button);
    return answer;
}

}  // namespace prefs
