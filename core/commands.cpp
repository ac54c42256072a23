#include "core/dispatch.h"

namespace core {

// The commands of the menus, each entered here as it is built: a menu item
// whose command is not in this list is shown disabled.
std::vector<Command> built_commands() { return {}; }

}  // namespace core
