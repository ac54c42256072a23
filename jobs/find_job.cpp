/*
 * Asks for a job code in a small window and turns the answer into the list's next position. The
 * list is not redrawn here: the result travels in state.key, which build() in the list browser
 * reads for its next page. Each other way out leaves state untouched.
 */
#include "jobs/find_job.h"

#include "data/config.h"
#include "jobs/job_number.h"
#include "jobs/messages.h"
#include "jobs/reported_reads.h"
#include "jobs/screen_colours.h"
#include "ui/platform/clock.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/masked_field.h"
#include "ui/widgets/window.h"

namespace jobs {

void find_job(JobFiles& files, ListState& state, widgets::Sound sound) {
    const platform::ScreenSave under = platform::save_screen();
    widgets::show_function_keys("FC");
    widgets::draw_window({.title = "Find",
                          .title_place = widgets::TitlePlace::kTopCentre,
                          .top = 9,
                          .left = 15,
                          .bottom = 11,
                          .right = 35,
                          .attr = window_attr(),
                          .frame = widgets::FrameStyle::kSingle,
                          .shadow = widgets::Shadow::kBelowRight});
    constexpr int kBlackOnWhite = 0x70;
    platform::write_text("Job Code ", 10, 17, kBlackOnWhite);
    // Offers the start of this year's codes, so Enter alone goes there: letter W in 1995 gives
    // "W95".
    std::string value = data::program_config.job_letter.substr(0, 1) + year_digits(platform::today().year);
    int exit = 0;
    platform::locate(10, 26);
    const std::string typed = widgets::edit_masked_field({.mask = "!99999",
                                                          .case_mode = widgets::CaseMode::kCapitals,
                                                          .extended_keys_end = true,
                                                          .esc_ends = true,
                                                          .tab_ends = true,
                                                          .foreground = 0,
                                                          .background = 7},
                                                         value, exit);
    // Restored before the answer is looked at, so that the boxes below open over the list.
    platform::restore_screen(under);
    if (typed.empty() || exit != platform::kEnter) return;
    data::JobRecord found;
    // Part of a code is enough: "W95" stops at "W950010" if that is the first code at or after it.
    if (const base::Status status = files.get_ge(typed, found); status != kStatusOk) {
        if (is_read_failure(status)) {
            report_file_error(status, "JobEdit");
            return;
        }
        message_box({.row = 12, .column = 20, .width = 40, .kind = widgets::MessageKind::kOk, .sound = sound},
                    typed + " not found on file.");
        return;
    }
    // The mark makes build() put this line on the top row; it is taken off again before the
    // search.
    state.key = found.code + kTopMark;
}

}  // namespace jobs
