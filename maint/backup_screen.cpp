/*
 * Takes a back-up from its window to its finished notice. run_backup checks the memory (for an
 * archiver) and the pattern, gathers the set in a BackupSource, asks for the target and waits for
 * its drive. Then it branches: an archiver gets the whole set in one run, while the plain copy
 * goes file by file, so it can stop between files and go on to another disk. A step that fails or
 * is declined returns a TransferResult at once, before anything is written to the target. The
 * BackupSource has to live until the end, since both branches read their files through it.
 */
#include "maint/backup_screen.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/config.h"
#include "maint/archiver_run.h"
#include "maint/backup_method.h"
#include "maint/backup_source.h"
#include "maint/drive_check.h"
#include "maint/finished_notice.h"
#include "maint/size_texts.h"
#include "maint/window_rows.h"
#include "os/copy_file.h"
#include "os/file_services.h"
#include "os/memory_figures.h"
#include "ui/platform/esc_poll.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/path_dialog.h"
#include "ui/widgets/window.h"

namespace maint {

namespace {

using base::Status;

constexpr int kAttr = 0x07;
constexpr int kLabelColumn = 47;
constexpr int kLabelWidth = 28;
constexpr int kFigureEnd = 75;  // the figures end here, against the frame

constexpr int kMethodRow = 5;
constexpr int kFilesRow = 6;
constexpr int kBytesRow = 7;
constexpr int kFreeRow = 8;
constexpr int kCapacityRow = 9;
constexpr int kDisksRow = 10;
constexpr int kMemoryRow = 11;
constexpr int kCopyingRow = 13;

constexpr const char* kFilesLabel = "Files to back-up";
constexpr const char* kBytesLabel = "Bytes to back-up";

// Works on a copy of the box, so callers leave the mouse out and it is read afresh for each
// question. Callers take true as leave to go ahead (Yes or Continue) and false as a refusal.
bool ask(const widgets::MessageBox& box, const std::string& text) {
    widgets::MessageBox shown = box;
    shown.mouse = platform::mouse_present;
    return widgets::show_message(shown, text);
}

// Label first, figure second: 28 columns from column 47 reach column 74, and the figure ends at
// 75, so a label written last could cover the figure.
void write_row(int row, const std::string& label, const std::string& figure) {
    platform::write_text(dotted(label, kLabelWidth), row, kLabelColumn, kAttr);
    write_ending_at(figure, row, kFigureEnd, kAttr);
}

void draw_window(BackupMethod method, std::uint64_t memory) {
    widgets::draw_window({.title = "File Back-up",
                          .top = 4,
                          .left = 45,
                          .bottom = 14,
                          .right = 77,
                          .attr = kAttr,
                          .frame = widgets::FrameStyle::kSingle});
    write_row(kMethodRow, "Back-up method", method_text(method));
    write_row(kFilesRow, kFilesLabel, "");
    write_row(kBytesRow, kBytesLabel, "");
    // The blanks at the end are the place for the drive: "Free space on " takes 14 columns, so
    // show_target writes "A:" at 47 + 14 = 61.
    write_row(kFreeRow, "Free space on    ", "");
    write_row(kDisksRow, "Disks needed", "");
    write_row(kMemoryRow, "Free memory (RAM)", memory_text(memory));
}

// Serves for the totals before the copying and for the countdown after each file, on the same two
// rows.
void show_left_to_copy(std::size_t files, std::uint64_t bytes) {
    write_row(kFilesRow, kFilesLabel, number_text("#,###", files));
    write_row(kBytesRow, kBytesLabel, bytes_text(bytes));
}

// Called once, for the first disk; the figures are not drawn again when the user changes disks
// during the copy.
void show_target(const std::string& drive, const DiskFigures& disk, std::uint64_t bytes,
                 BackupMethod method) {
    platform::write_text(drive, kFreeRow, 61, kAttr);
    write_ending_at(free_space_text(disk.free), kFreeRow, kFigureEnd, kAttr);
    platform::write_text(capacity_text(disk.free, disk.total), kCapacityRow, 49, kAttr);
    write_ending_at(disks_needed_text(disks_needed(bytes, disk.free, disk.total), is_archiver(method)),
                    kDisksRow, kFigureEnd, kAttr);
}

// The three parts are joined as they stand, so the directory must end in a backslash, as the
// default "\" does.
bool exists_at(const widgets::DrivePath& target, const std::string& name) {
    return os::file_exists(target.drive + target.directory + name);
}

// The archivers write to the terminal from its top left corner.
void clear_for_archiver() {
    // Clears the left side and the bottom of the screen and spares the back-up window in columns
    // 45 to 77. The cursor must be placed last, because run_archiver starts its output there.
    platform::fill_rect({.top = 4, .left = 1, .bottom = 18, .right = 33}, ' ', kAttr);
    platform::fill_rect({.top = 18, .left = 1, .bottom = 25, .right = 80}, ' ', kAttr);
    platform::locate(3, 1);
}

std::string archive_to(BackupMethod method, const BackupSource& source, const widgets::DrivePath& target) {
    const std::string where = target.drive + target.directory;
    std::string target_dir;
    // The archive needs an absolute host path because the archiver may run in the scratch
    // directory, where a relative one would point elsewhere.
    if (std::string problem = archiver_path(where, target_dir); !problem.empty()) return problem;
    std::vector<std::string> names;
    for (const DataFile& f : source.files()) names.push_back(f.name);
    std::error_code unknown;  // an archive that cannot be looked at is made anew
    const bool exists = std::filesystem::is_regular_file(backup_archive_path(method, target_dir), unknown);
    std::string problem;
    // The names carry no directory, so the archiver has to run where the files are. If the
    // callback does not run, problem stays "", which is why the status is tested as well.
    const Status inside = source.run_inside([&] {
        problem =
            run_archiver(backup_archiver(method), backup_command(method, target_dir, names, exists), kAttr,
                         [method](int exit_code) { return backup_succeeded(method, exit_code); });
    });
    if (!problem.empty()) return problem;
    if (inside != Status::kOk)
        return "The scratch directory could not be entered (DOS error " + base::to_string(inside) + ").";
    // A good exit code is not enough: the archive must also be found on the target under its DOS
    // name.
    if (!exists_at(target, archive_name(method)))
        return "No " + archive_name(method) + " was written to " + where + ".";
    return "";
}

TransferResult archive(BackupMethod method, const BackupSource& source, const widgets::DrivePath& target) {
    clear_for_archiver();
    const std::string problem = archive_to(method, source, target);
    std::vector<std::string> problems;
    if (!problem.empty()) problems.push_back(problem);
    // Shown after success and failure alike; the list holds one problem or none.
    show_finished_notice(
        {.transfer = Transfer::kBackup, .drive = target.drive, .archiver = true, .problems = problems});
    return problems.empty() ? TransferResult::kFinished : TransferResult::kFailed;
}

void show_copying(const DataFile& f) {
    std::string name = f.name;
    if (name.size() < 12) name.resize(12, ' ');
    // Blanks columns 55 to 75 first (75 - 55 + 1 = 21): the text is aligned to its end, so a
    // shorter one would leave the start of the previous file's text standing.
    platform::write_text(std::string(kFigureEnd - 55 + 1, ' '), kCopyingRow, 55, kAttr);
    write_ending_at(name + number_text("###,###", f.size), kCopyingRow, kFigureEnd, kAttr);
}

// Esc pressed: true when the user cancels the back-up (and has been told).
bool cancelled_at_request() {
    if (!platform::esc_pressed()) return false;
    if (!ask({.row = 6,
              .column = 5,
              .width = 25,
              .kind = widgets::MessageKind::kYesNo,
              .sound = widgets::Sound::kTick},
             "Cancel the back-up?"))
        return false;
    ask({.row = 6, .column = 5, .width = 24, .kind = widgets::MessageKind::kOk},
        "Back-up cancelled at your request.");
    return true;
}

// Copies one file, over as many disks as the user offers. False when the
// user stops.
bool copy_one(const BackupSource& source, const DataFile& f, const widgets::DrivePath& target,
              bool& warn_existing) {
    // A file is not split between disks: each turn tries the whole file on the disk now in the
    // drive, and after a failure the next turn starts again with the wait for the drive.
    for (;;) {
        DiskFigures disk;
        if (!wait_for_drive(target.drive, NotReadyPrompt::kBackup, disk)) return false;
        if (warn_existing && exists_at(target, f.name)) {
            if (!ask({.row = 12,
                      .column = 6,
                      .width = 35,
                      .kind = widgets::MessageKind::kContinueStop,
                      .sound = widgets::Sound::kTick},
                     "One or more files (including " + f.name +
                         ") already exist on this disk. If you continue they will be over-written."))
                return false;
            // One "continue" holds for the rest of the run, later disks included, because the flag
            // belongs to copy_files.
            warn_existing = false;
        }
        // A copy that fails removes what it wrote: the file is then missing.
        if (os::copy_file(source.path_of(f), target.drive + target.directory) == Status::kOk &&
            exists_at(target, f.name))
            return true;
        if (!ask({.row = 12,
                  .column = 20,
                  .width = 30,
                  .kind = widgets::MessageKind::kYesNo,
                  .sound = widgets::Sound::kTick},
                 "This disk is out of room. Insert another disk or press Esc."))
            return false;
    }
}

TransferResult copy_files(const BackupSource& source, std::uint64_t bytes, const widgets::DrivePath& target) {
    widgets::show_function_keys("C");
    platform::write_text("Copying", kCopyingRow, kLabelColumn, kAttr);
    bool warn_existing = true;
    std::size_t files_left = source.files().size();
    for (const DataFile& f : source.files()) {
        // Looked at before each file, so a file under way is finished first. Files already copied
        // stay on the target.
        if (cancelled_at_request()) return TransferResult::kCancelled;
        show_copying(f);
        if (!copy_one(source, f, target, warn_existing)) return TransferResult::kCancelled;
        // bytes came in as the sum over this same list, so it cannot fall below zero: files of 300
        // and 200 bytes show 500, then 200, then 0.
        bytes -= f.size;
        show_left_to_copy(--files_left, bytes);
    }
    show_finished_notice({.transfer = Transfer::kBackup, .drive = target.drive, .archiver = false});
    return TransferResult::kFinished;
}

TransferResult run_backup(BackupMethod method, const TransferOptions& options) {
    const std::uint64_t memory = os::free_memory_bytes();
    draw_window(method, memory);
    if (is_archiver(method) && memory < kArchiverMemory) {
        ask({.row = 8, .column = 10, .width = 27, .kind = widgets::MessageKind::kOk},
            "Not enough free memory");
        // kFinished is also the result when the back-up is refused here or the path dialog is
        // left, so it does not prove that files were written.
        return TransferResult::kFinished;
    }
    if (!valid_data_pattern(options.pattern)) return TransferResult::kBadPattern;
    const BackupSource source(options.pattern);
    // Tested before the list: a failed gathering leaves the list empty and would otherwise be
    // reported as "no files to back-up".
    if (!source.problem().empty()) {
        widgets::show_note(source.problem());
        return TransferResult::kFailed;
    }
    const std::vector<DataFile>& files = source.files();
    if (files.empty()) {
        ask({.row = 16,
             .column = 20,
             .width = 35,
             .kind = widgets::MessageKind::kOk,
             .sound = widgets::Sound::kLowTone},
            "There are no files to back-up.");
        return TransferResult::kNoFiles;
    }
    std::uint64_t bytes = 0;
    for (const DataFile& f : files) bytes += f.size;
    show_left_to_copy(files.size(), bytes);

    widgets::DrivePath target{.drive = "A:", .directory = "\\"};
    if (!widgets::ask_path(
            {.prompt = "Where would you like the back-up stored?", .mouse = platform::mouse_present}, target))
        return TransferResult::kFinished;
    DiskFigures disk;
    // The figures for show_target are filled in by this wait, so it has to come first.
    if (!wait_for_drive(target.drive, NotReadyPrompt::kBackup, disk)) return TransferResult::kCancelled;
    show_target(target.drive, disk, bytes, method);
    if (is_archiver(method)) return archive(method, source, target);
    return copy_files(source, bytes, target);
}

}  // namespace

TransferResult back_up(std::int16_t& stored_method, const TransferOptions& options) {
    return run_in_transfer_screen(stored_method,
                                  [&](BackupMethod method) { return run_backup(method, options); });
}

// Passes the configured field itself, so a corrected method number stays in program_config.
void run_back_up_data() { back_up(data::program_config.backup_method); }

}  // namespace maint
