#pragma once
// File / Format floppies (FDD): runs the companion formatter DKP.EXE, found
// along PATH, when there is memory enough for it; otherwise the user chooses
// a floppy drive and the formatter command of the settings runs for it
// (data::formatter_command), once the user has agreed that the disk's data
// will be erased. Either program is run from an argument vector, never
// through a shell, and has the terminal while it runs. A program that cannot
// be started or ends with a failure is reported in a note, and so is the
// settings' formatter's success.

namespace maint {

void run_format_floppies();

}  // namespace maint
