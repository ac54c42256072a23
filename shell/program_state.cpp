/*
 * Holds the one definition of the shared program state and empties all of it together.
 */
#include "shell/program_state.h"

namespace shell {

platform::ScreenSave saved_screen{};
std::string program_dir;

void reset_program_state() {
    saved_screen = platform::ScreenSave{};
    data::reset_job_file_handles();
    program_dir.clear();
}

}  // namespace shell
