/*
 * Passes idle a deadline already reached, then takes at most one key from the buffer and compares
 * its code.
 */
#include "ui/platform/esc_poll.h"

#include <string>

#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"

namespace platform {

bool esc_pressed() {
    idle(now_us());
    std::string key;
    return read_key_nowait(key) && key_code(key) == kEsc;
}

}  // namespace platform
