#include "jobs/messages.h"

#include "ui/widgets/error_screen.h"
#include "ui/widgets/message_box.h"
#include "ui/platform/clock.h"
#include "base/cp437.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/sound.h"

namespace jobs {


int message_box(int row, int column, int width, int kind, int sound, const std::string& text) {
    return ui::INFORM(row, column, width, kind, platform::MousePresent, sound, text);
}

std::string status_help_text() {
    const std::string bullet(1, base::cp437_char<"∙">());
    return "Use one of these letters for Job Status:~" + bullet + " |L|ogged but not yet bid~" + bullet +
           " |P|ending~" + bullet + " |N|ot won~" + bullet + " |Y|es but not completed~" + bullet +
           " |C|ompleted job";
}

void report_file_error(base::Status status, const std::string& routine) {
    if (base::is_fatal(status)) ui::ERRSCN(base::status_number(status), routine);
    message_box(14, 20, 20, 1, 1, "File error " + base::to_string(status) + " occured in " + routine);
}

void no_jobs_tone() { platform::tone(150, static_cast<double>(platform::ticks_to_us(2)) / 1000.0); }

}  // namespace jobs
