#include "ui/platform/wait_for_key.h"

#include "ui/platform/backend.h"
#include "ui/platform/clock.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/mouse.h"
#include "ui/platform/shared_state.h"

namespace platform {

namespace {

std::int16_t mouse_buttons_now() {
    std::int16_t ax = 3, bx = 0, cx = 0, dx = 0;
    MOUSE(ax, bx, cx, dx, MousePresent);
    return bx;
}

}  // namespace

void WAITKEY(std::int16_t& code) {
    flush_keys();
    std::int16_t ax = 6, bx = 0, cx = 0, dx = 0;
    MOUSE(ax, bx, cx, dx, MousePresent);
    std::int64_t deadline = code > 0 ? now_us() + ticks_to_us(code) : -1;
    bool mouse = MousePresent == -1;
    for (;;) {
        std::string key;
        if (read_key_nowait(key)) {
            code = static_cast<std::int16_t>(key[0] == '\0' && key.size() > 1
                                                 ? 256 + static_cast<unsigned char>(key[1])
                                                 : static_cast<unsigned char>(key[0]));
            break;
        }
        std::int16_t buttons = mouse ? mouse_buttons_now() : 0;
        if (buttons != 0) {
            while (mouse_buttons_now() != 0) idle(-1);
            code = static_cast<std::int16_t>(512 + buttons);
            break;
        }
        if (deadline >= 0 && now_us() >= deadline) {
            code = 0;
            break;
        }
        idle(deadline);
    }
    flush_keys();
}

}  // namespace platform
