/*
 * Reads a drive's size and free space, and puts a question to the user after each failed try. The
 * prompt kind picks the wording and the buttons; the answer decides whether the loop goes on.
 */
#include "maint/drive_check.h"

#include "base/cp437.h"
#include "os/drives.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/message_box.h"

namespace maint {

namespace {

using base::operator""_cp;

bool ask_again(const std::string& drive, NotReadyPrompt prompt) {
    if (prompt == NotReadyPrompt::kBackup) {
        return widgets::show_message(
            {.row = 12,
             .column = 20,
             .width = 30,
             .kind = widgets::MessageKind::kYesNo,
             .sound = widgets::Sound::kLowTone,
             .mouse = platform::mouse_present},
            "Drive " + drive + std::string(" not ready■"_cp) +
                std::string("Place a formatted disk in the drive then press ◄─┘Enter"_cp));
    }
    return widgets::show_message(
        {.row = 12,
         .column = 20,
         .width = 25,
         .kind = widgets::MessageKind::kContinueStop,
         .sound = widgets::Sound::kTick,
         .mouse = platform::mouse_present},
        std::string("Attention■Floppy disk not ready. Please check it then press |◄─┘Enter|"_cp));
}

}  // namespace

// There is no limit on the tries: only a successful reading or a refusal ends the loop. An empty
// drive name is asked for as letter '\0'. Use the figures only when the result is true.
bool wait_for_drive(const std::string& drive, NotReadyPrompt prompt, DiskFigures& figures) {
    const char letter = drive.empty() ? '\0' : drive.front();
    while (os::disk_space(letter, figures.total, figures.free) != base::Status::kOk) {
        if (!ask_again(drive, prompt)) return false;
    }
    return true;
}

}  // namespace maint
