#pragma once
// The job screens' access to the six open job and history files, through
// the index manager and the record operations.
#include <cstdint>
#include <vector>

#include "shell/dispatch.h"

#include "jobs/job_store.h"

namespace jobs {

// Each index-manager request made adds 1 to *requests when it is given.
JobFiles disk_job_files(std::int64_t* requests = nullptr);

// The menu commands: each runs its screen, then flushes the files it wrote
// (General Information: Jobs.KTB, JobNdx.KTB, JobDate.KTB, JobNos.KTB;
// Costs & Estimates: Jobs.KTB).
void run_general_information();
void run_costs_estimates();

// The Jobs menu's entries for the dispatch table.
std::vector<shell::Command> menu_commands();

}  // namespace jobs
