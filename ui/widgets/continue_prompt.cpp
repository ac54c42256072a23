/*
 * Redraws the prompt in alternating colours and polls for keys between redraws, blocking until
 * Enter or Esc arrives.
 */
#include "ui/widgets/continue_prompt.h"

#include <cstdint>

#include "base/cp437.h"
#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen.h"

namespace widgets {

using base::operator""_cp;

namespace {

constexpr std::int64_t kFlashUs = 800'000;

void draw_prompt(int attr) {
    platform::write_text("◄─┘Enter"_cp, 24, 64, attr);
    platform::write_text("  Esc  ", 24, 74, attr);
    platform::write_text("Continue", 25, 64, 0x07);
    platform::write_text("Cancel", 25, 75, 0x07);
}

}  // namespace

bool continue_or_cancel() {
    bool bright = false;
    for (;;) {
        draw_prompt(bright ? 0x3B : 0x31);
        bright = !bright;
        // The end of the phase is fixed before keys are read, so ignored keys do not delay the
        // next flash. Idling gets the same deadline, which lets the colour change without a key.
        const std::int64_t next = platform::now_us() + kFlashUs;
        while (platform::now_us() < next) {
            std::string key;
            if (!platform::read_key_nowait(key)) {
                platform::idle(next);
                continue;
            }
            if (key == "\r") return true;
            if (key == "\x1B") return false;
        }
    }
}

}  // namespace widgets
