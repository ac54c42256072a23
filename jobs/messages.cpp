/*
 * Tells the user about failures on the job files, and holds the other notices of the job screens.
 * A refused change enters at report_change_failure, which handles the cases worth a second try and
 * passes the rest to report_file_error. The boxes all go through message_box, which keeps the
 * shared mouse flag in step.
 */
#include "jobs/messages.h"

#include "base/cp437.h"
#include "data/job_store.h"
#include "ui/platform/clock.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/sound.h"
#include "ui/widgets/error_screen.h"

namespace jobs {

// The box is a copy, so the mouse flag is loaded into it before showing and stored back
// afterwards; without the second step a change made while the box is up would be lost.
bool message_box(widgets::MessageBox box, const std::string& text) {
    box.mouse = platform::mouse_present;
    const bool answer = widgets::show_message_and_report(box, text);
    platform::mouse_present = box.mouse;
    return answer;
}

std::string status_help_text() {
    const std::string bullet(1, base::cp437_char<"∙">());
    return "Use one of these letters for Job Status:~" + bullet + " |L|ogged but not yet bid~" + bullet +
           " |P|ending~" + bullet + " |N|ot won~" + bullet + " |Y|es but not completed~" + bullet +
           " |C|ompleted job";
}

namespace {

// The store's own words for a job book it cannot reach; "" when it has none.
std::string unreachable_text(base::Status status) {
    // Other statuses give "", which tells the caller to use its own wording.
    return status == base::Status::kNotReady ? data::job_store_problem() : "";
}

void show_unreachable(const std::string& text) {
    message_box({.row = 12,
                 .column = 15,
                 .width = 50,
                 .kind = widgets::MessageKind::kOk,
                 .sound = widgets::Sound::kSweep},
                text);
}

}  // namespace

void report_file_error(base::Status status, const std::string& routine) {
    // Nothing returns after this call, because the error screen is expected to end the program.
    if (base::is_fatal(status)) widgets::show_error_screen(base::status_number(status), routine);
    // When the store has no words for kNotReady, the text is empty and the numbered box below is
    // shown instead.
    if (const std::string unreachable = unreachable_text(status); !unreachable.empty()) {
        show_unreachable(unreachable);
        return;
    }
    message_box({.row = 14,
                 .column = 20,
                 .width = 20,
                 .kind = widgets::MessageKind::kOk,
                 .sound = widgets::Sound::kSweep},
                "File error " + base::to_string(status) + " occured in " + routine);
}

bool report_change_failure(base::Status status, const std::string& routine) {
    // Must be tested before the general case: report_file_error could show the same words, but the
    // result would then be false and the caller would not keep the input for another try.
    if (status == base::Status::kNotReady) {
        const std::string unreachable = unreachable_text(status);
        show_unreachable((unreachable.empty() ? "The job files cannot be reached (error " +
                                                    base::to_string(status) + " in " + routine + ")."
                                              : unreachable) +
                         "~What is on the screen stays there: try it again once the job book can be reached, "
                         "or leave it with Esc.");
        return true;
    }
    if (status != base::Status::kShortTransfer) {
        report_file_error(status, routine);
        return false;
    }
    message_box({.row = 12,
                 .column = 20,
                 .width = 40,
                 .kind = widgets::MessageKind::kOk,
                 .sound = widgets::Sound::kSweep},
                "The disk is full, so the change was not made (error " + base::to_string(status) + " in " +
                    routine + ").~Make room on the disk, then try again.");
    return true;
}

// Dividing by 1000.0 turns microseconds into milliseconds and keeps the fraction.
void no_jobs_tone() { platform::tone(150, static_cast<double>(platform::ticks_to_us(2)) / 1000.0); }

}  // namespace jobs
