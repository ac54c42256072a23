#pragma once
// The reads of a job list that end on a failure rather than at an end of
// the index (a job book that cannot be reached, a file error) are told to
// the user, not taken for the end of the lines.
#include "jobs/job_store.h"

namespace jobs {

// Whether a failure has been told since the last key: a page is read in
// many steps, and one box for it is enough.
struct ReadFailures {
    bool told = false;
};

// A read that found no line for a failure, not at the end of a walk or
// because the code is not there (which the lists show as such).
bool is_read_failure(base::Status status);

// The files with their positioning reads reporting a failure once until
// failures.told is cleared (failures must outlive the copy).
JobFiles reporting_read_failures(const JobFiles& files, ReadFailures& failures);

}  // namespace jobs
