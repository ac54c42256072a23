#pragma once
// The reads of a job list that end on a failure rather than at an end of
// the index (a job book that cannot be reached, a file error) are told to
// the user, not taken for the end of the lines.
#include "jobs/job_store.h"

namespace jobs {

// The failure told since the last key, kOk for none: a page is read in
// many steps, and one box for it is enough. The reads after it give the
// same failure without reading: a job book that cannot be reached is not
// asked again (each time up to the connection's timeout) for the same key.
struct ReadFailures {
    base::Status told = base::Status::kOk;
};

// A read that found no line for a failure, not at the end of a walk or
// because the code is not there (which the lists show as such).
bool is_read_failure(base::Status status);

// The files with their positioning reads reporting a failure once, and
// giving it again without reading, until failures.told is kOk again
// (failures must outlive the copy).
JobFiles reporting_read_failures(const JobFiles& files, ReadFailures& failures);

}  // namespace jobs
