#include "ui/platform/shared_state.h"

namespace platform {

ColourTable ClrTab{};
std::int16_t MousePresent = 0;
std::int16_t NoSnow = 1;

namespace {
std::vector<std::string> g_args;
}

void set_command_line(std::vector<std::string> args) { g_args = std::move(args); }
const std::vector<std::string>& command_line() { return g_args; }

void reset_shared_state() {
    ClrTab = ColourTable{};
    MousePresent = 0;
    NoSnow = 1;
    g_args.clear();
}

}  // namespace platform
