/*
 * Composes the disk warning and puts it up in a message box, dropping the answer.
 */
#include "ui/widgets/disk_error_box.h"

#include "base/cp437.h"
#include "ui/widgets/message_box.h"

namespace widgets {

using base::operator""_cp;

std::string disk_error_message(int number) {
    std::string m(std::string("Disk Error■Check for write-protect or open drive door."_cp));
    // With 21 the text ends in " Error 21"; 0 or a negative number adds nothing.
    if (number > 0) m += " Error " + std::to_string(number);
    return m;
}

void show_disk_error(int number) {
    show_message({.row = 15,
                  .column = 20,
                  .width = 40,
                  .kind = MessageKind::kContinueStop,
                  .sound = Sound::kTick,
                  .mouse = 0},
                 disk_error_message(number));
}

}  // namespace widgets
