#include "jobs/find_job.h"

#include "data/config.h"
#include "jobs/job_number.h"
#include "jobs/messages.h"
#include "jobs/screen_colours.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/masked_field.h"
#include "ui/platform/clock.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/widgets/window.h"

namespace jobs {

void find_job(JobFiles& files, ListState& state, int sound) {
    platform::ScreenSave under;
    platform::SCRSAVE(under, 0, 1);
    ui::FKEYS("FC");
    platform::DRAWWIN("Find", 2, 9, 15, 11, 35, window_attr(), 2, 4, 0);
    constexpr int kBlackOnWhite = 0x70;
    platform::FASTPRINT("Job Code ", 10, 17, kBlackOnWhite);
    std::string value = data::program_config.job_letter.substr(0, 1) + year_digits(platform::today().year);
    int exit = 0;
    platform::locate(10, 26);
    const std::string typed = ui::MASKEDIT(value, "!99999", 1, 1, 3, 0, 7, exit);
    platform::SCRREST(under, 0, 1);
    if (typed.empty() || exit != platform::kEnter) return;
    data::JobRecord found;
    if (files.get_ge(typed, found) != kStatusOk) {
        message_box(12, 20, 40, 1, sound, typed + " not found on file.");
        return;
    }
    state.key = found.code + kTopMark;
}

}  // namespace jobs
