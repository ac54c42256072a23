/*
 * Rebuilds what is derived from the job lines, holding the job book alone meanwhile. With job
 * files in the data directory these are closed, packed and indexed anew, then opened again;
 * otherwise the database makes its history again. The data layer reports its progress through two
 * callbacks that draw the step and the percentage. Record counts and status lines are renewed
 * last, still under the hold.
 */
#include "maint/rebuild_screen.h"

#include <string>

#include "data/job_book_files.h"
#include "data/job_files.h"
#include "data/pg_store.h"
#include "maint/job_book_alone.h"
#include "shell/desktop.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/error_screen.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/progress_box.h"

namespace maint {

namespace {

constexpr int kProgressRow = 10;
constexpr int kProgressColumn = 45;

const char* step_text(data::RebuildStep step) {
    switch (step) {
        case data::RebuildStep::kRemovingDeleted:
            return "Removing deleted records";
        case data::RebuildStep::kClearingHistory:
            return "Clearing YTD file";
        case data::RebuildStep::kCreatingFiles:
            return "Creating new files";
        case data::RebuildStep::kRebuildingIndexes:
            return "Rebuilding indices";
    }
    // Reached only by a value outside the enumeration; the box then stays without text.
    return "";
}

void show_step(data::RebuildStep step) {
    widgets::show_message({.row = 11,
                           .column = 25,
                           .width = 30,
                           .kind = widgets::MessageKind::kMessage,
                           .sound = widgets::Sound::kNone,
                           .mouse = platform::mouse_present},
                          step_text(step));
}

void show_percent(data::RebuildPhase phase, int percent) {
    widgets::show_progress({.row = kProgressRow,
                            .column = kProgressColumn,
                            .title = phase == data::RebuildPhase::kPacking ? "Packing" : "Indexing"},
                           percent);
}

// Gives at most one note: the failure, or after a success the damaged records if there were some.
// The whole result goes back, because a failed status and unusable indexes are separate answers.
data::RebuildResult rebuild_and_tell(data::RebuildMode mode) {
    const data::RebuildResult r =
        data::rebuild_job_files({.mode = mode, .progress = {.step = show_step, .percent = show_percent}});
    if (r.status != base::Status::kOk) {
        widgets::show_note(data::rebuild_failure_text(r));
    } else if (const std::string damaged = data::damaged_records_text(r); !damaged.empty()) {
        widgets::show_note(damaged + ".");
    }
    return r;
}

}  // namespace

// True can also follow a reported failure, as long as the indexes can be used. Closing and opening
// the job files and holding the job book are left to the caller.
bool rebuild_on_screen(data::RebuildMode mode) { return rebuild_and_tell(mode).indexes_usable; }

namespace {

// On the database the lines are all there is to rebuild from: the history
// is made again from them, as the key files' rebuild makes YTD.KTB.
void rebuild_database() {
    show_step(data::RebuildStep::kClearingHistory);
    // An empty string means success; otherwise it holds the reason.
    if (const std::string why = data::rebuild_pg_store(); !why.empty()) {
        widgets::show_note("The history could not be made again: " + why);
    }
}

void rebuild_job_files() {
    if (const base::Status closed = data::close_job_files(); closed != base::Status::kOk) {
        // The files could not be flushed and closed: nothing is rebuilt over them.
        widgets::show_error_screen(base::status_number(closed), "Rebuild");
    }
    const data::RebuildResult r = rebuild_and_tell(data::RebuildMode::kPack);
    // A failure that left the indexes usable has only its note, and the files are opened again
    // below.
    if (!r.indexes_usable) widgets::show_error_screen(base::status_number(r.status), "Rebuild");
    if (const data::OpenResult opened = data::open_job_files(); opened.status != base::Status::kOk) {
        widgets::show_note(data::open_failure_text(opened));
        widgets::show_error_screen(base::status_number(opened.status), "Rebuild");
    }
}

}  // namespace

void run_rebuild_indices() {
    run_with_job_book_alone("rebuild", [] {
        if (data::job_book_in_data_dir()) {
            rebuild_job_files();
        } else {
            rebuild_database();
        }
        // Runs after either kind of rebuild, and after a failed database rebuild too, so the
        // screen shows what is there now.
        data::refresh_record_counts();
        shell::paint_status_lines();
    });
}

}  // namespace maint
