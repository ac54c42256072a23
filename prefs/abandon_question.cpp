#include "prefs/abandon_question.h"

#include "data/config.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/message_box.h"

namespace prefs {

bool abandon_changes() {
    // The error sound's values 0 none, 1 squeak, 2 tick, 3 beep are the box's
    // sounds none, sweep, tick and bell.
    const auto sound = static_cast<widgets::Sound>(data::program_config.error_sound);
    return widgets::show_message({.row = 15,
                                  .column = 19,
                                  .width = 42,
                                  .kind = widgets::MessageKind::kYesNo,
                                  .sound = sound,
                                  .mouse = platform::mouse_present},
                                 "Information has been entered or changed. Do you want to |abandon it?|");
}

}  // namespace prefs
