#pragma once
// The mouse driver model (MOUSE: functions 0 to 6 of the PC driver) over the mouse
// events a backend reports. Coordinates are pixels of a 640 x 200 virtual
// screen: cell (row, col) is x = (col - 1) * 8, y = (row - 1) * 8.
#include <cstdint>

namespace platform {

enum class MouseAction { kPress, kMove, kRelease };

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

struct MouseEvent {
    MouseAction action = MouseAction::kMove;
    int row = 1;
    int col = 1;
    int button = kLeftButton;  // button bit of a press or release
};

// Applies one event from the backend. An event outside the screen is ignored.
void mouse_event(const MouseEvent& e);

// The functions of the driver.
enum class MouseFunction : std::int16_t {
    kReset = 0,  // ax = -1 when the backend has a mouse (else 0), bx = number of buttons
    kShowCursor = 1,
    kHideCursor = 2,
    kReadState = 3,     // bx = button bits, cx = x, dx = y
    kPlaceCursor = 4,   // moves the pointer to cx, dx
    kPressCount = 5,    // for button bx (0 left, 1 right): ax = button bits, bx = presses
    kReleaseCount = 6,  // (releases) since the last call, then cleared; cx, dx = where the last one was
};

// The driver's registers: bx, cx and dx carry a function's arguments in and
// its answers out, ax an answer out.
struct MouseRegisters {
    std::int16_t ax = 0;
    std::int16_t bx = 0;
    std::int16_t cx = 0;
    std::int16_t dx = 0;
};

// The driver call: when present is non-zero, runs the function on the
// registers and returns them with its answers; otherwise nothing happens and
// the registers come back as they went in, ax holding the function.
MouseRegisters call_mouse_driver(MouseFunction function, MouseRegisters registers, std::int16_t present);

// Read-only views for the toolkit and tests.
int mouse_buttons();
bool mouse_cursor_visible();

void reset_mouse_model();

}  // namespace platform
