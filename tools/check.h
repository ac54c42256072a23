#pragma once
// The consistency check of a data directory (the current directory): each of
// the six files keeps its own rules, every job line has its keys in the three
// job indexes and every key leads to its line, and the history equals what the
// job lines give. Writes nothing: the files are opened for reading with the
// program's lock (so a directory in use by the program is reported, not
// read, and one the user may not write is checked). A directory whose last
// run did not end cleanly (the mark of unflushed changes, a temp.KTB, a file
// longer than its header says) is reported as "unflushed changes: run lwtool
// rebuild" and not compared further.
#include <string>
#include <vector>

namespace tools {

// One message per problem; empty when everything is consistent. Starts and
// ends the index manager itself.
std::vector<std::string> check_data_dir();

}  // namespace tools
