#include "ui/widgets/disk_error_box.h"

#include <cstdint>

#include "ui/widgets/message_box.h"
#include "base/cp437.h"

namespace ui {

using base::operator""_cp;

std::string dskerr_message(int number) {
    std::string m(std::string("Disk Error■Check for write-protect or open drive door."_cp));
    if (number > 0) m += " Error " + std::to_string(number);
    return m;
}

void DSKERR(int number) {
    int row = 15, column = 20, width = 40;
    std::int16_t mouse = 0;
    INFORM(row, column, width, kInformWarning, mouse, 2, dskerr_message(number));
}

}  // namespace ui
