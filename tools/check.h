#pragma once
// The consistency check of a data directory (the current directory): each of
// the six files keeps its own rules, every job line has its keys in the three
// job indexes and every key leads to its line, every continuation line has
// its job's line 0, and the history equals what the job lines give. Writes
// nothing: the files are opened for reading with the program's lock (so a
// directory in use by the program is reported, not read, and one the user
// may not write is checked). A directory whose last
// run did not end cleanly (the mark of unflushed changes, a temp.KTB, a file
// longer than its header says) is reported as "unflushed changes: run lwtool
// rebuild" and not compared further. Where a close-out has left its
// JOBS.BAK, the history may also hold what the job lines it removed posted
// (it keeps them): that is sound, and said in a note.
#include <string>
#include <vector>

namespace tools {

struct CheckResult {
    std::vector<std::string> problems;  // one message per problem; empty when consistent
    std::vector<std::string> notes;     // sound, but worth knowing
};

// Starts and ends the index manager itself.
CheckResult check_data_dir();

// The same rules for the job book of a PostgreSQL database (a libpq
// connection string or URI): every line a job line, every continuation line
// with its job's line 0, the history what the lines give (and what a
// close-out kept, said in a note). Reading it takes the session lock.
CheckResult check_database(const std::string& database);

}  // namespace tools
