#include "shell/settings_switches.h"

#include <cstdlib>

#include "keyfile/manager_state.h"
#include "ui/platform/backend.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/sound.h"

namespace shell {

namespace {

// Inside GNU screen (STY set) Esc waits for the next key while mouse
// reporting is on, and then merges with it; there the mouse stays off unless
// the settings file itself turns it on.
bool mouse_wanted(const data::Settings& s) {
    const char* sty = std::getenv("STY");
    if (sty == nullptr || *sty == '\0') return s.mouse;
    return s.mouse && s.mouse_given;
}

}  // namespace

void apply_switches(const data::Settings& s) {
    keyfile::set_node_cache_limit(static_cast<std::uint64_t>(s.node_cache_mib) * 1024 * 1024);
    platform::set_sound_enabled(s.sound);
    platform::backend().set_pc_colours(s.pc_colours);
    if (!mouse_wanted(s)) {
        platform::mouse_present = 0;
        platform::backend().stop_mouse();
    }
}

}  // namespace shell
