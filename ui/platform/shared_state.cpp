/*
 * Holds the display globals that other code reads and writes directly, plus a private copy of the
 * arguments; reset_shared_state must restore each one.
 */
#include "ui/platform/shared_state.h"

namespace platform {

ColourTable colour_table{};
std::int16_t mouse_present = 0;
bool fast_screen_copies = true;

namespace {
std::vector<std::string> g_args;
}

void set_command_line(std::vector<std::string> args) { g_args = std::move(args); }
const std::vector<std::string>& command_line() { return g_args; }

void reset_shared_state() {
    colour_table = ColourTable{};
    mouse_present = 0;
    fast_screen_copies = true;
    g_args.clear();
}

}  // namespace platform
