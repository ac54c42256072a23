#pragma once
// The dialog in which a path or a file name is typed: a framed window with
// one field line and the buttons Ok and Cancel, Tab moving between them.
#include <cstdint>
#include <string>

namespace widgets {

struct NameDialog {
    std::string title{};
    std::string function_keys{};  // the function-key bar while the field is edited
    int accept_key = 0;           // a key that accepts besides Enter and Ok (F7), 0 none
    std::int16_t mouse = 0;       // the mouse flag: 0 keyboard only
};

// The dialog's rows: the window spans rows 8 to 13, the field is on row 10,
// the buttons on row 12, so boxes from row 14 on leave it in view.
inline constexpr int kNameDialogTop = 8;
inline constexpr int kNameDialogBottom = 13;

// Draws the dialog (the caller saves and restores the screen around it).
void draw_name_dialog(const NameDialog& dialog);

// Lets the user edit text in the dialog's field: true when accepted (Enter
// in the field, Ok, the accept key), false on Esc or Cancel.
bool edit_in_name_dialog(const NameDialog& dialog, std::string& text);

}  // namespace widgets
