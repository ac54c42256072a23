#pragma once
#include <string>

namespace ui {

// Date entry at (row, column) in the reversed colours of that cell. A part of
// 0 starts as today's, a negative part is not edited. Returns -1 with the
// date, and text as mm/dd/yyyy, once a valid date is accepted (month 1-12,
// day within the month, year 1900-2100); an invalid one rings the bell and is
// edited again. Esc returns 0 and leaves the parts as shown at the start.
// exit is the key that ended the input, as for MASKEDIT.
int INDATE(int& month, int& day, int& year, std::string& text, int row, int column, int& exit);

}  // namespace ui
