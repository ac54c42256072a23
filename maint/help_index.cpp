/*
 * Passes the program directory to the help viewer as its file argument.
 */
#include "maint/help_index.h"

#include "shell/menus.h"
#include "shell/program_state.h"
#include "ui/widgets/help_viewer.h"

namespace maint {

void run_help_index() { widgets::show_help({.topic = "", .file = shell::program_dir}); }

}  // namespace maint
