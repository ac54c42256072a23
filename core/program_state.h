#pragma once
// State the main program sets up and the job screens and commands share.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/platform/screen.h"

namespace core {

inline constexpr std::string_view kVersion = "1.2f";

// The whole-screen save area used around every menu command.
extern platform::ScreenSave ScreenBuffer;
// Index-manager file numbers: set 0 the job files (Jobs.KTB, JobNdx.KTB,
// JobNos.KTB, JobDate.KTB), set 1 the history files (YTD.KTB, YTDndx.KTB).
extern std::array<std::array<std::int16_t, 4>, 2> FileHandle;
// RecordCount[0][0] lines in Jobs.KTB, RecordCount[0][2] jobs (keys of JobNos.KTB).
extern std::array<std::array<std::int32_t, 3>, 2> RecordCount;
// Drive and directory the program was started from, ending in "\".
extern std::string ProgramDir;

void reset_program_state();

}  // namespace core
