#pragma once
// The start-up, status-line and exit steps of the configuration, the index
// manager and the job files, as the main program runs them.
#include <string>
#include <vector>

#include "shell/startup_steps.h"

namespace shell {

// Every step set except the exit screen, which belongs to its own screen.
// The settings file is read once, at start-up; the configuration also each
// time a Preferences command is left without accepting.
DataSteps job_data_steps();

// The message shown when some of the six files had to be created while
// others existed; empty when none or all six were created.
std::string created_files_message(const std::vector<std::string>& created);

}  // namespace shell
