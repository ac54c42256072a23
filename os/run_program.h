#pragma once
// Running an outside program (an archiver, a formatter) from an argument
// vector. No shell is involved, so no name in the vector can change what runs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace os {

// Runs argv[0], looked up along PATH unless it holds a "/", with the other
// entries as its arguments, and waits for it to end. The program shares the
// terminal; while it runs, Ctrl+C and Ctrl+\ reach it and not this process.
// Status::kOk when it ran (exit_code: its exit status, or 128 + the signal
// that ended it), Status::kFileNotFound when there is no such program,
// another DOS error when it could not be started.
[[nodiscard]] base::Status run_program(const std::vector<std::string>& argv, int& exit_code);

// Runs argv as run_program does, but with no input (it reads /dev/null) and
// its output and error output handed to on_output as they come, in pieces
// of any size, instead of to the terminal.
using ProgramOutput = std::function<void(std::string_view bytes)>;
[[nodiscard]] base::Status run_program_captured(const std::vector<std::string>& argv, int& exit_code,
                                                const ProgramOutput& on_output);

}  // namespace os
