#include "jobs/general_actions.h"

#include <algorithm>

#include "jobs/edit_lock.h"
#include "jobs/messages.h"
#include "jobs/screen_colours.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "ui/widgets/error_screen.h"

namespace jobs {

void delete_current_job(JobFiles& files, ListState& state) {
    const ListGeometry& g = list_geometry(kGeneralMode);
    if (files.line_count() <= 0 || state.key.size() < 6) {
        platform::bell();
        return;
    }
    const std::string number = state.key.substr(0, 6);
    EditLock lock;
    if (!lock.take(files, number)) return;
    if (!message_box({.row = 10,
                      .column = 25,
                      .width = 30,
                      .kind = widgets::MessageKind::kYesNo,
                      .sound = widgets::Sound::kSweep},
                     "Permanently delete job " + number + "?"))
        return;
    // A job that lost its line 0 is deleted from the line shown. A full disk,
    // a job book that cannot be reached and a job another session deleted
    // first are told in a box and the list goes on; any other failure is
    // one the program cannot get past.
    if (const base::Status status = files.delete_job(number);
        status == base::Status::kShortTransfer || status == base::Status::kNotReady) {
        report_change_failure(status, "JobDE");
    } else if (status == base::Status::kChangedElsewhere) {
        report_changed_elsewhere(number);
    } else if (status != kStatusOk) {
        widgets::show_error_screen(base::status_number(status), "JobDE");
    }
    platform::write_text(empty_row_text(kGeneralMode), state.row, g.left, window_attr());
    files.status_lines();
    if (files.line_count() <= 0) {
        state.key.clear();
        state.row = g.top;
        return;
    }
    data::JobRecord r;
    // With the job gone, the first code at or after its number is the line that followed it.
    if (files.get_ge(number, r) == kStatusOk) {
        state.key = r.code;
    } else if (files.get_last(r) == kStatusOk) {
        state.key = r.code;
        state.row = std::max(g.top, state.row - 1);
    }
}

}  // namespace jobs
