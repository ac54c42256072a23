#pragma once
#include "jobs/job_store.h"

namespace jobs {

// Jobs / General Information: the job list with adding, changing, deleting
// and finding jobs, until Esc or F1.
void job_general_information(JobFiles& files);

// Jobs / Costs & Estimates: the money figures of the lines with a bid, until
// Esc, F1 or F2.
void job_costs_estimates(JobFiles& files);

}  // namespace jobs
