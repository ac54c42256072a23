#pragma once
// The job book read through, as the start-up sees it before it lets the
// files be used: every key of the three job indexes and of YTDndx.KTB leads
// to the record it names (the line with that job code, a first line for
// JobNos.KTB, that date and code for JobDate.KTB, that month for
// YTDndx.KTB), and the history holds what the lines give (or, after a
// close-out kept the history of the jobs it removed, at least that). One
// read per key; nothing is written.
#include "data/job_files.h"

namespace data {

// Needs the six files open; the first file that does not fit, or an empty
// file name.
FileMismatch audit_open_job_files();

// The same for the closed files of the current directory: opens them for
// reading (starting the index manager when it is not), and closes them
// again. Files that cannot be opened are the open's to report: no mismatch.
FileMismatch audit_job_book();

}  // namespace data
