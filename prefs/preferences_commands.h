#pragma once
// The Preferences menu's commands.
#include <vector>

#include "shell/dispatch.h"

namespace prefs {

// The Preferences menu's entries for the dispatch table.
std::vector<shell::Command> menu_commands();

}  // namespace prefs
