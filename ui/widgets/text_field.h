#pragma once
#include <cstdint>
#include <string>

namespace ui {

// Whether a GETFIELD type letter takes the key typed at position pos of text.
bool field_accepts(const std::string& type, char key, std::size_t pos, const std::string& text);

// Edits a text field of up to length characters at (row, column). The type
// letter restricts the characters (see field_accepts); start mode 1 or more
// starts in insert mode with the cursor after the text, below 1 in overwrite
// mode on the first position. Editing ends on Tab, Enter or Esc (exit key
// that character), an extended key (exit key its scan code as one character),
// a release of the left button ("row:col"), or Alt held down (exit key left
// as it was). The text goes to text_out.
void GETFIELD(int row, int column, int length, const std::string& type, int fill, int edit_attr,
              int exit_attr, int start_mode, int insert_cursor, int overwrite_cursor,
              std::int16_t mouse, int beep, const std::string& text_in, std::string& text_out,
              std::string& exit_key);

}  // namespace ui
