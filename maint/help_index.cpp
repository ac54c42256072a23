#include "maint/help_index.h"

#include "shell/menus.h"
#include "shell/program_state.h"
#include "ui/widgets/help_viewer.h"

namespace maint {

namespace {
constexpr int kIndexItem = 1;
}

void run_help_index() { widgets::show_help({.topic = "", .file = shell::program_dir}); }

std::vector<shell::Command> help_menu_commands() {
    return {{shell::kHelpMenu, kIndexItem, run_help_index, nullptr}};
}

}  // namespace maint
