#pragma once
// The running program's path, as a DOS path: drive C: is the host root, "\"
// separates the directories, letters are capitals. The DOS path resolver
// matches names case-insensitively, so the capitals still find the files.
#include <cstdint>
#include <string>
#include <vector>

namespace os {

// program_dos_path (EXEPATH): sets path to the program's full path and length to its length (0 when the
// host cannot tell). The path is never cut to the PC's 80 characters.
void program_dos_path(std::string& path, std::int16_t& length);

// The host directory that holds the companion files, with a trailing "/":
// beside the program, or the installed one (os/companion_files.h).
std::string program_dir_host();
// The host directories looked in for them, in order.
std::vector<std::string> companion_dirs_searched();

// Overrides the program path (tests, and a program run from the build tree).
void set_program_path(std::string host_path);

}  // namespace os
