#pragma once
// The exit screen (GBS): a short reminder to back up, shown when the program
// ends, after the files are closed.

namespace maint {

void show_exit_screen();

}  // namespace maint
