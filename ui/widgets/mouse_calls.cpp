/*
 * Wraps the mouse driver calls and converts between the driver's pixels and screen cells counted
 * from 1. The caller's flag is handed on with each call except the reset, and with a flag of 0 the
 * reading functions report no buttons and no clicks, so callers need no test of their own.
 */
#include "ui/widgets/mouse_calls.h"

#include <initializer_list>

#include "ui/platform/backend.h"

namespace widgets {

namespace {

constexpr int kPixelsPerCell = 8;

// Pixels 0 to 7 are row 1, and pixel 16 is row 3.
int row_of(std::int16_t y) { return y / kPixelsPerCell + 1; }
int col_of(std::int16_t x) { return x / kPixelsPerCell + 1; }

}  // namespace

using platform::call_mouse_driver;
using platform::MouseFunction;

// There is no flag from a caller yet, so -1 is passed; the result is the flag for the later calls.
std::int16_t mouse_reset() { return call_mouse_driver(MouseFunction::kReset, {}, -1).ax == -1 ? -1 : 0; }

void mouse_show(std::int16_t present) { call_mouse_driver(MouseFunction::kShowCursor, {}, present); }

void mouse_hide(std::int16_t present) { call_mouse_driver(MouseFunction::kHideCursor, {}, present); }

MousePoint mouse_read(std::int16_t present) {
    const platform::MouseRegisters r = call_mouse_driver(MouseFunction::kReadState, {}, present);
    if (present == 0) return {};
    return {r.bx, row_of(r.dx), col_of(r.cx)};
}

// The reverse of row_of and col_of, giving the cell's first pixel: column 10 becomes 72.
void mouse_place(int row, int col, std::int16_t present) {
    call_mouse_driver(MouseFunction::kPlaceCursor,
                      {.cx = static_cast<std::int16_t>((col - 1) * kPixelsPerCell),
                       .dx = static_cast<std::int16_t>((row - 1) * kPixelsPerCell)},
                      present);
}

int mouse_button_count(MouseFunction count, std::int16_t button, std::int16_t present, int& row, int& col) {
    const platform::MouseRegisters r = call_mouse_driver(count, {.bx = button}, present);
    // With nothing to report, row and col keep the caller's values.
    if (present == 0 || r.bx == 0) return 0;
    row = row_of(r.dx);
    col = col_of(r.cx);
    return r.bx;
}

// Asking for a count also resets it in the driver, so the answers are simply dropped.
void mouse_clear_counters(std::int16_t present) {
    int row = 0, col = 0;
    for (MouseFunction count : {MouseFunction::kPressCount, MouseFunction::kReleaseCount})
        for (std::int16_t button : {std::int16_t{0}, std::int16_t{1}})
            mouse_button_count(count, button, present, row, col);
}

bool mouse_left_released(std::int16_t present, int& row, int& col) {
    return mouse_button_count(MouseFunction::kReleaseCount, 0, present, row, col) > 0;
}

// With a flag of 0 mouse_read reports no buttons, so this returns at once.
void mouse_wait_up(std::int16_t present) {
    while (mouse_read(present).buttons != 0) platform::idle(-1);
}

}  // namespace widgets
