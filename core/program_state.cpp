/*
 * Defines the shared program state; the reset empties the values but closes no file behind the
 * handle numbers.
 */
#include "core/program_state.h"

namespace core {

platform::ScreenSave ScreenBuffer{};
std::array<std::array<std::int16_t, 4>, 2> FileHandle{};
std::array<std::array<std::int32_t, 3>, 2> RecordCount{};
std::string ProgramDir;

void reset_program_state() {
    ScreenBuffer = platform::ScreenSave{};
    FileHandle = {};
    RecordCount = {};
    ProgramDir.clear();
}

}  // namespace core
