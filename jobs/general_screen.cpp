/*
 * Runs the job list as a loop: draw the window, let the list browser take keys, carry out the one
 * that ended it, then refresh the status lines and start over with the same list state.
 */
#include "jobs/job_screens.h"

#include "jobs/find_job.h"
#include "jobs/general_actions.h"
#include "jobs/line_editor.h"
#include "jobs/messages.h"
#include "jobs/screen_frames.h"
#include "ui/platform/keys.h"
#include "ui/platform/sound.h"
#include "ui/widgets/function_key_bar.h"

namespace jobs {

void job_general_information(JobFiles& files) {
    ListState state;
    state.mode = kGeneralMode;
    for (;;) {
        draw_general_window();
        widgets::show_function_keys("IDL");
        const int key = list_browser(files, state);
        switch (key) {
            case platform::kIns:
                add_job(files, state);
                break;
            case platform::kDel:
                delete_current_job(files, state);
                break;
            case platform::kEnter:
                if (state.key.empty()) {
                    platform::bell();
                } else {
                    // The editor takes the key by reference and writes the code of a line it adds
                    // into it; the copy keeps the list's own key as it was.
                    std::string line = state.key;
                    edit_job_line(files, line, state.row);
                }
                break;
            case platform::kF10:
                if (files.job_count() > 0)
                    find_job(files, state, widgets::Sound::kTick);
                else
                    no_jobs_tone();
                break;
            default:
                break;
        }
        files.status_lines();
        // Only Esc and F1 leave; after another key, handled above or not, the list is drawn again.
        if (key == platform::kEsc || key == platform::kF1) return;
    }
}

}  // namespace jobs
