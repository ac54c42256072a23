#pragma once
// Shared display state: the colour table and the two display flags, and the
// program's command line (COLOURS looks for "/M" in it).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Four colour sets by seven entries: three foregrounds, the background, and
// the attributes of the three foregrounds on it.
using ColourTable = std::array<std::array<std::int16_t, 7>, 4>;

extern ColourTable ClrTab;
extern std::int16_t MousePresent;  // -1 when the mouse driver answered the reset
extern std::int16_t NoSnow;        // 1: copy screens at full speed

void set_command_line(std::vector<std::string> args);
const std::vector<std::string>& command_line();

// Back to the start-up values (tests).
void reset_shared_state();

}  // namespace platform
