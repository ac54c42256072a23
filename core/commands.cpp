#include "core/dispatch.h"
#include "jobs/disk_job_files.h"

namespace core {

// The commands of the menus, each entered here as it is built: a menu item
// whose command is not in this list is shown disabled.
std::vector<Command> built_commands() {
    return {
        {2, 1, jobs::run_general_information, nullptr},
        {2, 2, jobs::run_costs_estimates, nullptr},
    };
}

}  // namespace core
