#pragma once
// What start-up checks before it goes on, as messages that tell the user
// what to do; each is empty when all is well.
#include <string>
#include <vector>

namespace shell {

// The data directory (a host path) must take new files: nothing is written
// in it until this has passed.
std::string data_dir_problem(const std::string& host_dir);

// FKEY.LST must be readable in program_dir (a DOS directory ending in "\");
// searched are the host directories it was looked for in.
std::string fkey_list_problem(const std::string& program_dir, const std::vector<std::string>& searched);

}  // namespace shell
