#pragma once
#include "jobs/list_browser.h"
#include "ui/widgets/window.h"

namespace jobs {

// F10 on either screen: asks for a job code in the "Find" window and puts the
// first line at or after it on the top row. A code not found is reported in
// a box with the given sound and the list stays where it was.
void find_job(JobFiles& files, ListState& state, widgets::Sound sound);

}  // namespace jobs
