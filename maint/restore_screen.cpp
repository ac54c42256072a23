#include "maint/restore_screen.h"

#include <string>
#include <vector>

#include "base/cp437.h"
#include "data/config.h"
#include "data/job_book_files.h"
#include "data/job_files.h"
#include "maint/archiver_run.h"
#include "maint/backup_method.h"
#include "maint/drive_check.h"
#include "maint/finished_notice.h"
#include "maint/job_book_alone.h"
#include "maint/restore_set.h"
#include "maint/size_texts.h"
#include "maint/window_rows.h"
#include "os/copy_file.h"
#include "os/file_services.h"
#include "os/find.h"
#include "os/memory_figures.h"
#include "shell/desktop.h"
#include "shell/startup_steps.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/error_screen.h"
#include "ui/widgets/file_chooser.h"
#include "ui/widgets/floppy_chooser.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/window.h"

namespace maint {

namespace {

using base::operator""_cp;
using base::Status;

constexpr int kAttr = 0x07;
// Combined by OR with an attribute: 0x07 | 0x80 is 0x87, the same colours with the blink bit set.
constexpr int kBlink = 0x80;
constexpr int kArchiverAttr = 0x03;  // the archivers write in cyan on black
constexpr int kLabelColumn = 37;
// The dots reach column 72 (37 + 36 - 1), and figures end one column further, at 73.
constexpr int kLabelWidth = 36;
constexpr int kFigureEnd = 73;

constexpr int kMethodRow = 7;
constexpr int kFilesRow = 8;
constexpr int kBytesRow = 9;
constexpr int kDriveRow = 10;
constexpr int kMemoryRow = 11;

constexpr const char* kRoutine = "Restore";
constexpr const char* kNothingRestored = "Nothing was restored.";

// Fills in only the method and the free memory. The files, bytes and drive rows wait for
// run_restore, which knows them once the user has chosen.
void draw_window(const std::string& pattern, BackupMethod method, std::uint64_t memory) {
    const std::string title = "Restore " + pattern + " from back-up copy";
    widgets::draw_window({.title = title,
                          .top = 6,
                          .left = 35,
                          .bottom = 12,
                          .right = 75,
                          .attr = kAttr,
                          .frame = widgets::FrameStyle::kSingle});
    platform::write_text(dotted("Restore method", kLabelWidth - 1), kMethodRow, kLabelColumn, kAttr);
    platform::write_text(dotted("Files to restore", kLabelWidth), kFilesRow, kLabelColumn, kAttr);
    platform::write_text(dotted("Bytes to restore", kLabelWidth), kBytesRow, kLabelColumn, kAttr);
    platform::write_text("Drive", kDriveRow, kLabelColumn, kAttr);
    platform::write_text(dotted("Free memory", kLabelWidth), kMemoryRow, kLabelColumn, kAttr);
    // Written after the labels, because a figure goes over the tail of the dots.
    write_ending_at(method_text(method), kMethodRow, kFigureEnd, kAttr);
    write_ending_at(memory_text(memory), kMemoryRow, kFigureEnd, kAttr);
}

std::string error_text(Status rc) { return "(DOS error " + base::to_string(rc) + ")"; }

// The tagged files' sizes on the floppy: what is about to be restored.
std::uint64_t size_on_drive(const std::string& drive, const std::vector<std::string>& names) {
    std::uint64_t bytes = 0;
    for (const std::string& name : names) {
        os::FindState state;
        os::FindEntry entry;
        // A name that is not found adds nothing: the total on the screen comes out smaller, but
        // the restore goes on.
        if (os::find_first(drive + "\\" + name, os::kAttrArchive, state, entry) == Status::kOk)
            bytes += entry.size;
    }
    return bytes;
}

// Highlighted while the user tags; gone once the choice is made.
std::vector<std::string> choose_backup_files(const std::string& drive, BackupMethod method,
                                             const std::string& data_pattern) {
    // Saved before the hint is shown, so that one restore takes away both the hint and the file
    // list.
    const platform::ScreenSave saved = platform::save_screen();
    widgets::show_message(
        {.row = 14, .column = 47, .width = 30, .kind = widgets::MessageKind::kMessage},
        std::string("Highlight file(s) & press the |«SpaceBar»| or use mouse to tag & untag files."_cp));
    std::vector<std::string> names = widgets::choose_files(
        {.pattern = drive + "\\" + offered_pattern(method, data_pattern),
         .display = static_cast<widgets::DisplayForm>(data::program_config.directory_display),
         .several = true,
         .mouse = platform::mouse_present});
    platform::restore_screen(saved);
    return names;
}

// One copied file into the restore's arrivals.
bool copy_back(const std::string& drive, const std::string& name, const RestoreSet& set) {
    return os::copy_file(drive + "\\" + name, set.arrivals()) == Status::kOk &&
           os::file_exists(set.arrivals() + name);
}

// Covers columns 36 to 74, just inside the frame at 35 and 75, so the free memory label and figure
// are gone before the row shows progress.
void blank_status_row() { platform::write_text(std::string(39, ' '), kMemoryRow, 36, kAttr | kBlink); }

// False when the user gives up.
bool copy_back_asking(const std::string& drive, const std::string& name, const RestoreSet& set) {
    blank_status_row();
    platform::write_text("Restoring", kMemoryRow, 42, kAttr | kBlink);
    platform::write_text(name + std::string(9, ' '), kMemoryRow, 52, kAttr);
    for (;;) {
        DiskFigures disk;
        if (!wait_for_drive(drive, NotReadyPrompt::kRestore, disk)) return false;
        if (copy_back(drive, name, set)) return true;
        if (!widgets::show_message(
                {.row = 12,
                 .column = 20,
                 .width = 30,
                 .kind = widgets::MessageKind::kYesNo,
                 .sound = widgets::Sound::kTick,
                 .mouse = platform::mouse_present},
                std::string("The hard disk seems to be out of room or the floppy disk is bad ── file "_cp) +
                    name + " was not restored."))
            return false;
    }
}

// Unpacks one archive into the restore's arrivals. "" when it did, else the
// problem.
std::string unpack(BackupMethod method, const std::string& drive, const std::string& name,
                   const RestoreSet& set) {
    std::string archive;
    if (std::string problem = archiver_path(drive + "\\" + name, archive); !problem.empty()) return problem;
    std::string problem;
    const Status inside = set.run_in_arrivals([&] {
        problem = run_archiver(restore_archiver(method), restore_command(method, archive), kArchiverAttr,
                               restore_succeeded);
    });
    if (problem.empty() && inside != Status::kOk)
        problem = "The scratch directory could not be entered " + error_text(inside) + ".";
    return problem.empty() ? "" : name + ": " + problem;
}

std::vector<std::string> problems_of(const RestoreSet::Placed& placed) {
    if (placed.status == Status::kOk) return {};
    const std::string problem = placed.file + " could not be put in place " + error_text(placed.status) + ".";
    if (!placed.left) return {problem, kNothingRestored};
    return {problem, "The restore is finished or undone, in whole, before the data files are used again."};
}

// The whole restored set in place, or none of it. The problems, if any.
std::vector<std::string> put_in_place(RestoreSet& set, const std::vector<std::string>& archives) {
    if (set.arrived().empty()) {
        std::string names;
        for (const std::string& a : archives) names += (names.empty() ? "" : ", ") + a;
        return {names + " held no file to restore."};
    }
    return problems_of(set.put_in_place());
}

// With the job book on a database server the set's job files are read into
// it, lines and history replaced in one transaction, checked as they are
// read back, and the rest of the set is put in place before that commits:
// a failure of either leaves both as they were. The job files themselves
// stay out of the data directory, whose job files are not the job book.
// The problems, if any.
std::vector<std::string> put_in_place_with_database(RestoreSet& set,
                                                    const std::vector<std::string>& archives) {
    std::vector<std::string> job_files;
    for (const std::string& name : set.arrived())
        if (data::is_job_file(name)) job_files.push_back(name);
    if (job_files.empty()) return put_in_place(set, archives);
    data::JobBook book;
    std::string why;
    const Status inside = set.run_in_arrivals([&] { why = data::read_job_files_of_dir(book); });
    if (inside != Status::kOk)
        return {"The scratch directory could not be entered " + error_text(inside) + ".", kNothingRestored};
    if (!why.empty()) return {"The restored job files cannot be read: " + why + ".", kNothingRestored};
    // What putting the rest in place met, inside the load's transaction.
    std::vector<std::string> placing;
    bool placed = false;
    const auto place_the_rest = [&]() -> std::string {
        for (const std::string& name : job_files) {
            if (const Status rc = os::delete_file(set.arrivals() + name); rc != Status::kOk) {
                placing = {name + " could not be left out of the data files " + error_text(rc) + ".",
                           kNothingRestored};
                return placing.front();
            }
        }
        if (set.arrived().empty()) {
            placed = true;
            return "";
        }
        const RestoreSet::Placed p = set.put_in_place();
        placing = problems_of(p);
        // Once the set is sure to be finished the job book goes with it.
        placed = p.status == Status::kOk || p.finishing;
        return placed ? "" : placing.front();
    };
    const std::string loaded = data::load_pg_store(book, {.replace = true, .before_commit = place_the_rest});
    if (loaded.empty()) return placing;
    const std::string problem = "The job book could not be written to the database: " + loaded + ".";
    if (placed) return {problem, "The other files of the set were restored."};
    if (!placing.empty()) return placing;
    return {problem, kNothingRestored};
}

// Called before each archive, so its output begins at the top left of an empty screen. The restore
// window is wiped as well; run_in_transfer_screen puts the earlier screen back at the end.
void clear_for_archiver() {
    platform::fill_rect(platform::kWholeScreen, ' ', kArchiverAttr);
    platform::locate(1, 1);
}

TransferResult run_restore(BackupMethod method, const TransferOptions& options) {
    draw_window(options.pattern, method, os::free_memory_bytes());
    if (!valid_data_pattern(options.pattern)) return TransferResult::kBadPattern;
    const std::string drive = widgets::choose_floppy_drive();
    if (drive.empty()) return TransferResult::kCancelled;
    DiskFigures disk;
    if (!wait_for_drive(drive, NotReadyPrompt::kRestore, disk)) return TransferResult::kCancelled;
    platform::write_text(drive + " is a", kDriveRow, 43, kAttr);
    platform::write_text(disk_size_text(disk.total), kDriveRow, 51, kAttr);

    const std::vector<std::string> names = choose_backup_files(drive, method, options.pattern);
    if (names.empty()) return TransferResult::kCancelled;
    write_ending_at(number_text("#,###", names.size()), kFilesRow, kFigureEnd, kAttr);
    write_ending_at(restore_bytes_text(size_on_drive(drive, names)), kBytesRow, kFigureEnd, kAttr);

    // Until the whole set has arrived nothing is replaced: leaving, or a
    // problem, restores nothing.
    RestoreSet set;
    std::vector<std::string> problems;
    if (set.status() != Status::kOk)
        problems = {
            "No scratch directory could be made in the data directory " + error_text(set.status()) + ".",
            kNothingRestored};
    for (const std::string& name : names) {
        if (!problems.empty()) break;
        if (!is_archiver(method)) {
            if (!copy_back_asking(drive, name, set)) return TransferResult::kCancelled;
            continue;
        }
        clear_for_archiver();
        if (std::string problem = unpack(method, drive, name, set); !problem.empty())
            problems = {std::move(problem), kNothingRestored};
    }
    if (problems.empty())
        problems =
            data::job_book_in_data_dir() ? put_in_place(set, names) : put_in_place_with_database(set, names);
    blank_status_row();
    show_finished_notice({.transfer = Transfer::kRestore,
                          .drive = drive,
                          .archiver = is_archiver(method),
                          .problems = problems});
    return problems.empty() ? TransferResult::kFinished : TransferResult::kFailed;
}

}  // namespace

TransferResult restore_backup(std::int16_t& stored_method, const TransferOptions& options) {
    // The lambda holds options by reference, which is enough because it is called before
    // run_in_transfer_screen returns.
    return run_in_transfer_screen(stored_method,
                                  [&](BackupMethod method) { return run_restore(method, options); });
}

namespace {

void restore_data() {
    const bool in_files = data::job_book_in_data_dir();
    if (const Status closed = in_files ? data::close_job_files() : Status::kOk; closed != Status::kOk) {
        // The files could not be flushed and closed: nothing is restored over them.
        widgets::show_error_screen(base::status_number(closed), kRoutine);
    }
    restore_backup(data::program_config.backup_method);
    // A set that could not be put in place is finished or undone now, or the
    // files are not opened again: they may be a mix of two sets.
    if (!finish_cut_off_restores())
        widgets::show_error_screen(base::status_number(Status::kNotOpen), kRoutine);
    // A restored Config.KTB would otherwise be written over at exit by the
    // record in memory.
    shell::run_step(shell::data_steps().load_configuration);
    // As at start-up: an index that is missing now is made and rebuilt.
    if (in_files && !shell::run_step(shell::data_steps().open_job_files))
        widgets::show_error_screen(base::status_number(Status::kNotOpen), kRoutine);
    data::refresh_record_counts();
    shell::paint_status_lines();
}

}  // namespace

void run_restore_data() { run_with_job_book_alone("restore", restore_data); }

}  // namespace maint
