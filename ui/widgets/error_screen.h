#pragma once
#include <string>

namespace widgets {

// The error screen (ERRSCN), the last resort for a job-file failure the
// program cannot get past: clears
// the screen, names the error, the routine and a possible remedy, waits for a
// key, then ends the program in order (data files closed by the emergency
// hooks, terminal given back). It does not return.
[[noreturn]] void show_error_screen(int number, const std::string& routine);

// How the program finally ends; the default leaves the process with status 1.
// Tests put in one that throws, so that they can look at the screen and at the
// clean-up. It must not return.
using ProgramEnd = void (*)(int status);
void set_program_end(ProgramEnd end);
void reset_program_end();

}  // namespace widgets
