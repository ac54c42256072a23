#pragma once
// The Ins and Del actions of the General Information screen.
#include "jobs/list_browser.h"

namespace jobs {

// Adds a job: its line 0 and continuation lines up to line 9, each edited on
// the row below the last, and positions the list on the new job afterwards.
void add_job(JobFiles& files, ListState& state);

// Asks, then deletes the current line's job with all its lines, and positions
// the list on the line that followed it (or the last line).
void delete_current_job(JobFiles& files, ListState& state);

}  // namespace jobs
