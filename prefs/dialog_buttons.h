#pragma once
// The button row of the Preferences dialogs: "  √ Ok  ", "X Cancel" and
// " ¡Help! ", eight columns each, and the focus on one of them.
#include <string_view>

#include "prefs/field_answer.h"

namespace prefs {

enum class Button : int { kNone = 0, kOk, kCancel, kHelp };

inline constexpr int kButtonWidth = 8;

struct ButtonRow {
    int row = 1;
    int ok_column = 1;  // first column of each button
    int cancel_column = 1;
    int help_column = 1;  // 0: the row has no Help button
    // The function-key bar while a button has the focus; "" shows each
    // button's own ("12AC=", "12AC-", "12AC^").
    std::string_view function_keys{};
};

// The buttons of the row as they stand without the focus: attribute 7, with the √
// in light green and the X in light red on a colour display, and the ¡ and !
// in bright white.
void draw_buttons(const ButtonRow& buttons);

// The button whose eight columns hold the cell, or kNone.
Button button_at(const ButtonRow& buttons, int row, int column);

// Enter on a button counts as its key: F1 on Ok, Esc on Cancel, F10 on
// Help; Enter elsewhere stays Enter.
int key_of_enter_on(Button button);

// The focus on a button: it is drawn highlighted in yellow ("« Ok »",
// "«Cancel»", "« Help »") with its function-key bar, a key or a click is
// awaited, and the button is drawn as before.
FieldAnswer wait_on_button(const ButtonRow& buttons, Button button);

}  // namespace prefs
