#pragma once
// The Ok button (SAYOK).
#include <cstdint>

namespace widgets {

struct OkButton {
    int row = 1;
    int column = 1;
    std::int16_t mouse = 0;  // the mouse flag: 0 keyboard only
};

// Puts a "« Ok »" button into the current screen at (row, column - 3), in the
// reversed colours of the cell above, and waits for Enter, Esc, O or a click
// on it; then blanks the button. Row and column are kept on the screen and
// written back.
void wait_for_ok_button(OkButton& button);

}  // namespace widgets
