#pragma once
// The Help menu's Index: the help viewer on the program's help file.
#include <vector>

#include "shell/dispatch.h"

namespace maint {

// Shows the index of the help file in the program directory.
void run_help_index();

}  // namespace maint
