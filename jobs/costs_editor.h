#pragma once
// The line editor of the Costs & Estimates screen: the seven money figures
// of one line, written back only when one of them really changed: the line
// alone, or with its history when the contract price changed.
#include <string>

#include "jobs/job_store.h"

namespace jobs {

// Returns the key that ended the editing (Esc, F1, F2, or the key that left
// field 7).
int edit_costs_line(JobFiles& files, const std::string& key, int row);

}  // namespace jobs
