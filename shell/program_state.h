#pragma once
// State the main program sets up and the job screens and commands share.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/job_file_handles.h"
#include "ui/platform/screen.h"

namespace shell {

// The whole-screen save area used around every menu command.
extern platform::ScreenSave saved_screen;
// Drive and directory the program was started from, ending in "\".
extern std::string program_dir;

// Also resets the job file handles.
void reset_program_state();

}  // namespace shell
