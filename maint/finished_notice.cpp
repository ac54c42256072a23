/*
 * Builds the closing message from the outcome of a transfer and shows it in a box with an OK
 * button. The text is made apart from the box.
 */
#include "maint/finished_notice.h"

#include "base/cp437.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/message_box.h"

namespace maint {

using base::operator""_cp;

// With drive "C:", no archiver and two problems a back-up gives "Back-up Failed■~~first~~second".
// The drive test compares the capital letter, so "A:" and "B:" get the floppy line.
std::string finished_notice_text(const FinishedNotice& notice) {
    std::string text = notice.transfer == Transfer::kBackup ? "Back-up" : "Restore";
    text += notice.problems.empty() ? " Finished" : " Failed";
    text += "■"_cp;
    if (!notice.drive.empty() && notice.drive.front() < 'C') text += "You can remove the floppy disk now.";
    if (notice.archiver) text += "~~Check the screen for ARJ/LZH/ZIP errors.";
    for (const std::string& problem : notice.problems) text += "~~" + problem;
    return text;
}

void show_finished_notice(const FinishedNotice& notice) {
    widgets::show_message({.row = 14,
                           .column = 37,
                           .width = 38,
                           .kind = widgets::MessageKind::kOk,
                           .sound = widgets::Sound::kTick,
                           .mouse = platform::mouse_present},
                          finished_notice_text(notice));
}

}  // namespace maint
