#include "maint/maint_commands.h"

#include "maint/about_screen.h"
#include "maint/backup_screen.h"
#include "maint/closeout_screen.h"
#include "maint/format_floppy.h"
#include "maint/help_index.h"
#include "maint/import_screen.h"
#include "maint/rebuild_screen.h"
#include "maint/restore_screen.h"
#include "data/job_store.h"
#include "shell/menus.h"
#include "ui/widgets/message_box.h"

namespace maint {

namespace {
constexpr int kBackupItem = 1;    // File / Back-up data
constexpr int kRestoreItem = 2;   // File / Restore data
constexpr int kFormatItem = 3;    // File / Format floppies
constexpr int kCloseoutItem = 5;  // File / Year-end Close-out
constexpr int kRebuildItem = 7;   // File / Rebuild indices
constexpr int kImportItem = 8;    // File / Import jobs
constexpr int kIndexItem = 1;     // Help / Index
constexpr int kAboutItem = 3;     // Help / About...

// The commands that work on the six files of the data directory themselves
// run only on the key-file store; with the job book on a database server
// they are refused, and say what to use instead.
template <void (*Run)()>
void on_key_files_only() {
    if (&data::job_store() == &data::keyfile_store()) {
        Run();
        return;
    }
    widgets::show_note(
        "The job book is on the PostgreSQL server: this command works on job files in the data directory. "
        "Back up the database with pg_dump; lwtool migrate makes job files of it.");
}

}  // namespace

std::vector<shell::Command> menu_commands() {
    return {{.menu = shell::kFileMenu, .item = kBackupItem, .run = on_key_files_only<run_back_up_data>},
            {.menu = shell::kFileMenu, .item = kRestoreItem, .run = on_key_files_only<run_restore_data>},
            {.menu = shell::kFileMenu, .item = kFormatItem, .run = run_format_floppies},
            {.menu = shell::kFileMenu, .item = kCloseoutItem, .run = on_key_files_only<run_year_end_closeout>},
            {.menu = shell::kFileMenu, .item = kRebuildItem, .run = on_key_files_only<run_rebuild_indices>},
            {.menu = shell::kFileMenu, .item = kImportItem, .run = on_key_files_only<run_import_jobs>},
            {.menu = shell::kHelpMenu, .item = kIndexItem, .run = run_help_index},
            {.menu = shell::kHelpMenu, .item = kAboutItem, .run = run_about_screen}};
}

}  // namespace maint
