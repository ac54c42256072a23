#pragma once
// File / Import jobs: job lines from a CSV file (data/job_import.h). The
// file chooser offers *.CSV; the rows are judged against the open job
// files, and the summary is shown in a box. Refused rows are listed in a
// scrolling list with their row, column and reason, and then the user may
// bring in the rows that passed or nothing. The six files are closed around
// the write and opened again.
#include <string>
#include <vector>

#include "data/job_import.h"

namespace maint {

// The refusals as lines of the list, each cut at a blank to fit the width;
// a reason's further lines are indented.
std::vector<std::string> refusal_lines(const std::vector<data::ImportRefusal>& refusals, std::size_t width);

void run_import_jobs();

}  // namespace maint
