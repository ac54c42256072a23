#pragma once
// The job files of the current directory as the rebuild and crash tests see
// them. Each call starts the index manager, opens the six files, and closes
// and ends again, so it is called with the manager stopped.
#include <map>
#include <string>
#include <vector>

#include "data/job_record.h"

namespace test_support {

// Job code -> record bytes, walking JobNdx.KTB (the files opened read-only);
// a failure to open or walk is put under the key "error".
std::map<std::string, std::string> lines_on_file();

// Adds the lines and closes the files (which flushes them).
void add_lines(const std::vector<data::JobRecord>& lines);

// What lwtool check finds, one problem a line; "" when consistent.
std::string check_findings();

// Jobs on file (keys of JobNos.KTB) and lines on file (records of Jobs.KTB);
// -1 each when the files cannot be opened.
std::pair<int, int> jobs_and_lines();

}  // namespace test_support
