/*
 * Ties the housekeeping commands to their places in the File and Help menus. The table is built
 * from the item numbers below and the run functions of the other screens; it runs nothing itself.
 */
#include "maint/maint_commands.h"

#include "maint/about_screen.h"
#include "maint/backup_screen.h"
#include "maint/closeout_screen.h"
#include "maint/format_floppy.h"
#include "maint/help_index.h"
#include "maint/import_screen.h"
#include "maint/rebuild_screen.h"
#include "maint/restore_screen.h"
#include "shell/menus.h"

namespace maint {

namespace {
// An entry is found by menu and item together, so numbers may repeat between the menus: 1 is both
// Back-up data and Index. They must match the item positions in the menus, or a choice starts the
// wrong command. File items 4 and 6 have no entry here.
constexpr int kBackupItem = 1;    // File / Back-up data
constexpr int kRestoreItem = 2;   // File / Restore data
constexpr int kFormatItem = 3;    // File / Format floppies
constexpr int kCloseoutItem = 5;  // File / Year-end Close-out
constexpr int kRebuildItem = 7;   // File / Rebuild indices
constexpr int kImportItem = 8;    // File / Import jobs
constexpr int kIndexItem = 1;     // Help / Index
constexpr int kAboutItem = 3;     // Help / About...

}  // namespace

std::vector<shell::Command> menu_commands() {
    return {{.menu = shell::kFileMenu, .item = kBackupItem, .run = run_back_up_data},
            {.menu = shell::kFileMenu, .item = kRestoreItem, .run = run_restore_data},
            {.menu = shell::kFileMenu, .item = kFormatItem, .run = run_format_floppies},
            {.menu = shell::kFileMenu, .item = kCloseoutItem, .run = run_year_end_closeout},
            {.menu = shell::kFileMenu, .item = kRebuildItem, .run = run_rebuild_indices},
            {.menu = shell::kFileMenu, .item = kImportItem, .run = run_import_jobs},
            {.menu = shell::kHelpMenu, .item = kIndexItem, .run = run_help_index},
            {.menu = shell::kHelpMenu, .item = kAboutItem, .run = run_about_screen}};
}

}  // namespace maint
