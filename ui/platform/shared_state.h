#pragma once
// Shared display state: the colour table and the two display flags, and the
// program's command line (fill_colour_table looks for "/M" in it).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Four colour sets by seven entries: three foregrounds, the background, and
// the attributes of the three foregrounds on it.
using ColourTable = std::array<std::array<std::int16_t, 7>, 4>;

extern ColourTable colour_table;
// The mouse flag every toolkit call passes to the driver: -1 when the mouse
// driver answered the reset, 0 when there is no mouse (or it is switched off).
extern std::int16_t mouse_present;
// No CGA snow to wait for: screens are copied at full speed.
extern bool fast_screen_copies;

void set_command_line(std::vector<std::string> args);
const std::vector<std::string>& command_line();

// Back to the start-up values (tests).
void reset_shared_state();

}  // namespace platform
