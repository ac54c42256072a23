#pragma once
// The line editor of the General Information screen: edits one job line in
// place on its list row and saves it through the record operations.
#include <string>

#include "data/job_record.h"
#include "jobs/job_store.h"

namespace jobs {

// key: the line's code, "" for a new job; a code that is not on file makes a
// new continuation line with that code. After a new line is saved, key holds
// its code. Returns F1, Esc or F2 when one of them ended the editing, else the
// key that left the last field (normally Enter).
int edit_job_line(JobFiles& files, std::string& key, int row);

}  // namespace jobs
