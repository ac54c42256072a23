/*
 * Runs the costs list as a loop of draw, browse and act, with one list state carried through the
 * passes.
 */
#include "jobs/costs_editor.h"
#include "jobs/find_job.h"
#include "jobs/job_screens.h"
#include "jobs/messages.h"
#include "jobs/screen_frames.h"
#include "ui/platform/keys.h"
#include "ui/platform/sound.h"
#include "ui/widgets/function_key_bar.h"

namespace jobs {

void job_costs_estimates(JobFiles& files) {
    ListState state;
    state.mode = kCostsMode;
    for (;;) {
        draw_costs_window();
        widgets::show_function_keys("L");
        const int key = list_browser(files, state);
        if (key == platform::kEnter) {
            if (state.key.empty())
                platform::bell();
            else
                edit_costs_line(files, state.key, state.row);
        } else if (key == platform::kF10) {
            if (files.job_count() > 0)
                find_job(files, state, widgets::Sound::kSweep);
            else
                no_jobs_tone();
        }
        files.status_lines();
        // This is the key that ended the list, not the one that ended the line editor, so F1
        // inside the editor returns to the list.
        if (key == platform::kEsc || key == platform::kF1 || key == platform::kF2) return;
    }
}

}  // namespace jobs
