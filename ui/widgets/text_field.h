#pragma once
// The text field editor (GETFIELD).
#include <cstdint>
#include <string>

namespace widgets {

// Whether a field type letter takes the key typed at position pos of text.
bool field_accepts(const std::string& type, char key, std::size_t pos, const std::string& text);

struct TextField {
    int row = 1;
    int column = 1;
    int length = 0;
    // The type letter restricts the characters (see field_accepts): "I"
    // digits, "W" whole numbers, "F" decimals, "A" letters, digits, "-" and
    // blanks, "B" letters, "YN" Y or N; "A" and "X" capitalise what is typed.
    std::string type{};
    char fill = ' ';  // shown in the empty places
    int edit_attr = 0x70;
    int exit_attr = 0x07;  // the text's colour once editing has ended
    bool insert =
        false;  // starts in insert mode with the cursor after the text, else overwrite on the first place
    int insert_cursor = 0;     // first scan line of the cursor in insert mode (of 0-7)
    int overwrite_cursor = 6;  // and in overwrite mode
    std::int16_t mouse = 0;    // the mouse flag: 0 keyboard only
    bool beep = true;          // a refused key beeps
    // Left and Right end editing as the other extended keys do, instead of
    // moving the cursor (for a field that only waits for a key).
    bool arrows_end = false;
    std::string text{};  // the starting text
};

// Edits the field and returns its text. Editing ends on Tab, Enter or Esc
// (exit key that character), an extended key (exit key its scan code as one
// character), a release of the left button ("row:col"), or Alt held down
// (exit key left as it was); decode_exit_key reads the exit key.
std::string edit_text_field(const TextField& field, std::string& exit_key);

}  // namespace widgets
