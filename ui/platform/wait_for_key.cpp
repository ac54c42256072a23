/*
 * Polls the keyboard, the mouse and the clock in turn, idling between rounds, until one of them
 * ends the wait. Keys are flushed on entry and on exit, so typing ahead neither answers the wait
 * nor reaches the next reader.
 */
#include "ui/platform/wait_for_key.h"

#include "ui/platform/backend.h"
#include "ui/platform/clock.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/mouse.h"
#include "ui/platform/shared_state.h"

namespace platform {

namespace {

std::int16_t mouse_buttons_now() {
    return call_mouse_driver(MouseFunction::kReadState, {}, mouse_present).bx;
}

}  // namespace

std::int16_t wait_for_key(std::int16_t timeout_ticks) {
    flush_keys();
    call_mouse_driver(MouseFunction::kReleaseCount, {}, mouse_present);
    // A deadline of -1 means none; zero and negative time-outs both give it.
    std::int64_t deadline = timeout_ticks > 0 ? now_us() + ticks_to_us(timeout_ticks) : -1;
    bool mouse = mouse_present == -1;
    std::int16_t code = 0;
    for (;;) {
        std::string key;
        if (read_key_nowait(key)) {
            // Extended keys arrive as a NUL and a scan code: scan code 59 returns 256 + 59 = 315.
            code = static_cast<std::int16_t>(key[0] == '\0' && key.size() > 1
                                                 ? kExtendedKeyBase + static_cast<unsigned char>(key[1])
                                                 : static_cast<unsigned char>(key[0]));
            break;
        }
        std::int16_t buttons = mouse ? mouse_buttons_now() : 0;
        // The buttons first seen down make the code, and the time-out is not checked while they
        // stay down.
        if (buttons != 0) {
            while (mouse_buttons_now() != 0) idle(-1);
            code = static_cast<std::int16_t>(kClickBase + buttons);
            break;
        }
        if (deadline >= 0 && now_us() >= deadline) {
            code = 0;
            break;
        }
        idle(deadline);
    }
    flush_keys();
    return code;
}

}  // namespace platform
