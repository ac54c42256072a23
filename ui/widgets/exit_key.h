#pragma once
#include <string>

namespace widgets {

// PARSEEK: turns an edit_text_field exit key into a key code: Tab, Enter, Esc (and other
// control codes) as themselves, Shift-Tab and extended keys' scan codes as
// minus the code, a click "row:col" as -1 with row and column set; 0 for
// anything else.
int decode_exit_key(const std::string& exit_key, int& row, int& column);

}  // namespace widgets
