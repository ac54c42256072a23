#pragma once
#include <cstdint>

namespace ui {

// Puts a "« Ok »" button into the current screen at (row, column - 3), in the
// reversed colours of the cell above, and waits for Enter, Esc, O or a click
// on it; then blanks the button. Row and column are clamped in place.
void SAYOK(int& row, int& column, std::int16_t& mouse);

}  // namespace ui
