#include "shell/program_state.h"

namespace core {

platform::ScreenSave ScreenBuffer{};
std::string ProgramDir;

void reset_program_state() {
    ScreenBuffer = platform::ScreenSave{};
    data::reset_job_file_handles();
    ProgramDir.clear();
}

}  // namespace core
