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

// Each add, change or delete of a line (and each Costs & Estimates update)
// flushes every file it wrote, the history files included, before the
// screen shows the result: a save the user has seen survives a stop.
//
// The menu commands: each runs its screen, then flushes whatever is still
// unflushed.
void run_general_information();
void run_costs_estimates();

// The Jobs menu's entries for the dispatch table.
std::vector<shell::Command> menu_commands();

}  // namespace jobs
