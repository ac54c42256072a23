#pragma once
// The program's own arguments, looked at before the terminal is opened, so
// that --help and --version work anywhere. "/M" is read by the colour set-up.
#include <string>
#include <vector>

namespace shell {

enum class CommandLineAction { kRun, kHelp, kVersion, kUsageError };

struct CommandLineAnswer {
    CommandLineAction action = CommandLineAction::kRun;
    std::string text;  // what to print: on standard output for help and version, else on standard error
    int exit_status = 0;
};

CommandLineAnswer read_command_line(const std::vector<std::string>& args);

}  // namespace shell
