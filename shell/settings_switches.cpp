#include "shell/settings_switches.h"

#include "keyfile/manager_state.h"
#include "ui/platform/backend.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/sound.h"

namespace shell {

void apply_switches(const data::Settings& s) {
    keyfile::set_node_cache_limit(static_cast<std::uint64_t>(s.node_cache_mib) * 1024 * 1024);
    platform::set_sound_enabled(s.sound);
    platform::backend().set_pc_colours(s.pc_colours);
    if (!s.mouse) {
        platform::mouse_present = 0;
        platform::backend().stop_mouse();
    }
}

}  // namespace shell
