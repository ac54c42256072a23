#pragma once
// The mouse driver calls the dialogs make, named. Each passes the caller's
// mouse flag, so with a flag of 0 nothing happens and nothing is reported.
#include <cstdint>

#include "ui/platform/mouse.h"

namespace widgets {

struct MousePoint {
    int buttons = 0;
    int row = 1;
    int col = 1;
};

// Reset: -1 when the driver answers, else 0.
std::int16_t mouse_reset();
void mouse_show(std::int16_t present);
void mouse_hide(std::int16_t present);
// The buttons held and the pointer's cell.
MousePoint mouse_read(std::int16_t present);
// Puts the pointer on (row, col).
void mouse_place(int row, int col, std::int16_t present);
// Presses (kPressCount) or releases (kReleaseCount) of a button (0 left,
// 1 right): how many since the last look, with the cell of the last one.
int mouse_button_count(platform::MouseFunction count, std::int16_t button, std::int16_t present, int& row,
                       int& col);
// Clears the press and release counters of both buttons.
void mouse_clear_counters(std::int16_t present);
// True when the left button was released since the last look, with the cell
// of the last release.
bool mouse_left_released(std::int16_t present, int& row, int& col);
// Waits until no button is held.
void mouse_wait_up(std::int16_t present);

}  // namespace widgets
