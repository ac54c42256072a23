#pragma once
// The housekeeping commands of the File and Help menus, for the dispatch table.
#include <vector>

#include "shell/dispatch.h"

namespace maint {

std::vector<shell::Command> menu_commands();

}  // namespace maint
