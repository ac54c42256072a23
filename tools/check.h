#pragma once
// The consistency check of a data directory (the current directory): each of
// the six files keeps its own rules, every job line has its keys in the three
// job indexes and every key leads to its line, and the history equals what the
// job lines give. Changes no record or key: the files are opened and closed
// as the program opens them (so a directory in use by the program is
// reported, not touched), which rewrites their headers as they are.
#include <string>
#include <vector>

namespace tools {

// One message per problem; empty when everything is consistent. Starts and
// ends the index manager itself.
std::vector<std::string> check_data_dir();

}  // namespace tools
