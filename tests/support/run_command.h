#pragma once
// Runs a shell command and keeps what it printed, both streams together.
#include <string>

namespace test_support {

struct CommandRun {
    int status = -1;  // the exit status, -1 when it did not exit
    std::string output;
};

CommandRun run_command(const std::string& command);

// The word in single quotes for the shell.
std::string shell_quote(const std::string& word);

// Whether a program can be found along PATH.
bool have_program(const std::string& name);

}  // namespace test_support
