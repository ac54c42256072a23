/*
 * Turns the backend's mouse events into the state that driver calls report. mouse_event moves the
 * pointer, counts presses and releases and keeps the button bits; call_mouse_driver and
 * mouse_buttons read them. Reading the buttons changes the model: it completes releases that were
 * held back so that a quick click is seen once.
 */
#include "ui/platform/mouse.h"

#include <algorithm>

#include "ui/platform/backend.h"
#include "ui/platform/video.h"

namespace platform {

namespace {

struct ButtonCounter {
    int count = 0;
    int x = 0;
    int y = 0;
};

struct MouseModel {
    int buttons = 0;
    // A press and its release can arrive in one read of the terminal. So that
    // code polling the button state still sees such a click, a button pressed
    // since the last state read stays down for that one read.
    int unseen_presses = 0;
    int pending_releases = 0;
    int x = 0;
    int y = 0;
    // Hides add up but shows do not: after two hides from 0 the level is -2 and two shows are
    // needed, while extra shows stay at 0.
    int cursor_level = -1;  // the pointer shows when this reaches 0
    ButtonCounter presses[2];
    ButtonCounter releases[2];
};

MouseModel g_mouse;

int button_index(int bit) { return bit == kRightButton ? 1 : 0; }

void let_go(int bits) {
    g_mouse.buttons &= ~bits;
    g_mouse.pending_releases &= ~bits;
}

// The state is copied before the held-back releases take effect. After a left press and release
// with no read between them, the first call returns 1 and the next 0.
int read_buttons() {
    const int state = g_mouse.buttons;
    g_mouse.unseen_presses = 0;
    let_go(g_mouse.pending_releases);
    return state;
}

}  // namespace

void mouse_event(const MouseEvent& e) {
    if (cell_index(e.row, e.col) < 0) {
        // Off the screen nothing is counted, but a button let go there is up.
        if (e.action == MouseAction::kRelease) let_go(e.button);
        return;
    }
    g_mouse.x = (e.col - 1) * 8;
    g_mouse.y = (e.row - 1) * 8;
    if (e.action == MouseAction::kMove) return;
    if (e.button != kLeftButton && e.button != kRightButton) return;
    ButtonCounter& c = e.action == MouseAction::kPress ? g_mouse.presses[button_index(e.button)]
                                                       : g_mouse.releases[button_index(e.button)];
    ++c.count;
    c.x = g_mouse.x;
    c.y = g_mouse.y;
    if (e.action == MouseAction::kPress) {
        g_mouse.buttons |= e.button;
        g_mouse.unseen_presses |= e.button;
        // A new press cancels the held-back release of the press before it; otherwise the next
        // read would let go a button that is down.
        g_mouse.pending_releases &= ~e.button;
    } else if (g_mouse.unseen_presses & e.button) {
        g_mouse.pending_releases |= e.button;
    } else {
        let_go(e.button);
    }
}

MouseRegisters call_mouse_driver(MouseFunction function, MouseRegisters r, std::int16_t present) {
    r.ax = static_cast<std::int16_t>(function);
    if (present == 0) return r;
    switch (function) {
        case MouseFunction::kReset: {
            bool installed = backend().mouse_available();
            g_mouse = MouseModel{};
            r.ax = installed ? -1 : 0;
            r.bx = installed ? 2 : 0;
            break;
        }
        case MouseFunction::kShowCursor:
            g_mouse.cursor_level = std::min(g_mouse.cursor_level + 1, 0);
            break;
        case MouseFunction::kHideCursor:
            --g_mouse.cursor_level;
            break;
        case MouseFunction::kReadState:
            r.bx = static_cast<std::int16_t>(read_buttons());
            r.cx = static_cast<std::int16_t>(g_mouse.x);
            r.dx = static_cast<std::int16_t>(g_mouse.y);
            break;
        case MouseFunction::kPlaceCursor:
            // Rounds down to the left edge of a cell: 637 becomes 632, and 800 is first cut to
            // 639.
            g_mouse.x = std::clamp<int>(r.cx, 0, 639) / 8 * 8;
            g_mouse.y = std::clamp<int>(r.dx, 0, 199) / 8 * 8;
            break;
        case MouseFunction::kPressCount:
        case MouseFunction::kReleaseCount: {
            // bx selects the button here, so the counter must be picked before the answer
            // overwrites bx.
            ButtonCounter& c = (function == MouseFunction::kPressCount ? g_mouse.presses
                                                                       : g_mouse.releases)[r.bx == 1 ? 1 : 0];
            r.ax = static_cast<std::int16_t>(read_buttons());
            r.bx = static_cast<std::int16_t>(c.count);
            r.cx = static_cast<std::int16_t>(c.x);
            r.dx = static_cast<std::int16_t>(c.y);
            // Only the count is cleared; the position stays for a later call that finds nothing
            // new.
            c.count = 0;
            break;
        }
    }
    return r;
}

int mouse_buttons() { return read_buttons(); }
bool mouse_cursor_visible() { return g_mouse.cursor_level == 0; }

void reset_mouse_model() { g_mouse = MouseModel{}; }

}  // namespace platform
