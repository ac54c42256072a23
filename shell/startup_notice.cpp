/*
 * Fixes the position, width, kind and sound of start-up notices in one place; mouse_present is
 * read at each call, so the box gets the current mouse state.
 */
#include "shell/startup_notice.h"

#include "ui/platform/shared_state.h"
#include "ui/widgets/message_box.h"

namespace shell {

void show_startup_notice(const std::string& message) {
    widgets::show_message({.row = 12,
                           .column = 15,
                           .width = 50,
                           .kind = widgets::MessageKind::kOk,
                           .sound = widgets::Sound::kTick,
                           .mouse = platform::mouse_present},
                          message);
}

}  // namespace shell
