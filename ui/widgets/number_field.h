#pragma once
#include <string>

namespace ui {

// Numeric entry at (row, column) through a PRINT USING picture, typed from
// the right like a calculator (see number_entry.h), in the reversed colours
// of that cell. exit: 13 Enter, 43 "+", 27 Esc, 9 Tab, or minus the scan code
// of an extended key. Returns the number as text without leading blanks.
std::string GETNUM(int row, int column, const std::string& picture, const std::string& value, int& exit);

}  // namespace ui
