#pragma once
// The job files of the current directory as the rebuild and crash tests see
// them. Each call starts the index manager, opens the six files, and closes
// and ends again, so it is called with the manager stopped.
#include <filesystem>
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

// Makes directory to hold copies of the files of from, and nothing else.
void copy_dir_contents(const std::filesystem::path& from, const std::filesystem::path& to);

// What the next start of the program does before it opens the files
// (shell/job_files_steps.cpp): a directory whose last run did not end cleanly,
// or with a damaged header, is recovered by the rebuild. "" when the
// directory needed nothing or was recovered with no record left out, else
// what went wrong.
std::string recover_as_start_up();

}  // namespace test_support
