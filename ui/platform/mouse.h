#pragma once
// The mouse driver model (functions 0 to 6 of the PC driver) over the mouse
// events a backend reports. Coordinates are pixels of a 640 x 200 virtual
// screen: cell (row, col) is x = (col - 1) * 8, y = (row - 1) * 8.
#include <cstdint>

namespace platform {

enum class MouseAction { press, move, release };

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

struct MouseEvent {
    MouseAction action = MouseAction::move;
    int row = 1;
    int col = 1;
    int button = kLeftButton;  // button bit of a press or release
};

// Applies one event from the backend. An event outside the screen is ignored.
void mouse_event(const MouseEvent& e);

// The driver call: when present is non-zero, runs function ax with the other
// registers and stores the results back; otherwise changes nothing.
//   0 reset: ax = -1 when the backend has a mouse (else 0), bx = number of buttons
//   1 show cursor, 2 hide cursor
//   3 bx = button bits, cx = x, dx = y
//   4 move the pointer to cx, dx
//   5 / 6 for button bx (0 left, 1 right): ax = button bits, bx = presses /
//     releases since the last call (then cleared), cx, dx = where the last one was
void MOUSE(std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx,
           std::int16_t present);

// Read-only views for the toolkit and tests.
int mouse_buttons();
bool mouse_cursor_visible();

void reset_mouse_model();

}  // namespace platform
