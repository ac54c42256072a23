#pragma once
// The Help menu's Index: the help viewer on the program's help file.
#include <vector>

#include "shell/dispatch.h"

namespace maint {

// Shows the index of the help file in the program directory.
void run_help_index();

// The Help menu's entries for the dispatch table.
std::vector<shell::Command> help_menu_commands();

}  // namespace maint
