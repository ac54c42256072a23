/*
 * Imports job lines from a CSV file the user chooses. The whole file is read into memory and
 * judged into a plan before anything is written, so an unreadable file, a failed plan or a refusal
 * by the user leaves the job book as it was. Refused rows are wrapped into list lines and shown
 * before the question whether to go on. Only then does the write run, with the job files closed
 * around it and the counts and status lines brought up to date after it.
 */
#include "maint/import_screen.h"

#include <cstdint>

#include "base/cp437.h"
#include "data/config.h"
#include "data/job_book_files.h"
#include "data/job_files.h"
#include "os/file_services.h"
#include "shell/desktop.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/error_screen.h"
#include "ui/widgets/file_dialog.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/scrolling_menu.h"

namespace maint {

namespace {

using base::Status;

// The frame takes one column on either side, which leaves 74 for the text of a refusal line.
constexpr std::size_t kListWidth = 76;  // frame included
constexpr const char* kRoutine = "Import";

// The whole file; false with the reason when it cannot be read.
bool read_csv_file(const std::string& name, std::string& bytes, std::string& why) {
    int fd = -1;
    std::uint64_t size = 0;
    Status rc = os::open_file(name, 0, fd, size);
    if (rc == Status::kOk) {
        // The buffer gets the size reported at opening, so the read fills it in one call; a file
        // of 0 bytes gives an empty string and is left to the plan to judge.
        bytes.assign(static_cast<std::size_t>(size), '\0');
        rc = os::read_at(fd, 0, bytes.data(), bytes.size());
        // Only read: closing cannot lose anything.
        base::ignore_status(os::close_file(fd));
    }
    if (rc != Status::kOk) why = name + " could not be read (DOS error " + base::to_string(rc) + ").";
    return rc == Status::kOk;
}

std::string chosen_file() {
    const widgets::ChosenFiles file = widgets::ask_files(
        {.use = widgets::FileUse::kRead,
         .title = "Import Jobs",
         .message = "Enter the name of the CSV file to import, including drive & path if desired.",
         .default_name = "*.CSV",
         .display = static_cast<widgets::DisplayForm>(data::program_config.directory_display),
         .mouse = platform::mouse_present});
    // Only the first name counts. Directory and name are joined with nothing between them, so the
    // directory must bring its own separator.
    return file.names.empty() ? "" : file.directory + file.names.front();
}

// Texts of the file (UTF-8) on the CP437 screen.
void note(const std::string& utf8) { widgets::show_note(base::to_cp437(utf8)); }

// The summary, the list of refused rows and the question; true to write.
bool refused_rows_accepted(const data::ImportPlan& plan) {
    note(data::import_summary(plan, data::ImportOutcome::kChecked) + " The refused rows follow.");
    const widgets::ChooserColours c = widgets::chooser_colours();
    widgets::run_scrolling_menu({.title = "Refused rows",
                                 .top = 4,
                                 .left = 3,
                                 .visible = 14,
                                 .width = static_cast<int>(kListWidth),
                                 .normal_attr = c.normal,
                                 .highlight_attr = c.highlight,
                                 .title_attr = c.title,
                                 .shadow = widgets::Shadow::kBelowRight,
                                 .mouse = platform::mouse_present},
                                refusal_lines(plan.refusals, kListWidth - 2));
    // No row passed, so there is nothing to ask: the list was the whole answer.
    if (plan.lines.empty()) return false;
    const std::size_t n = plan.lines.size();
    return widgets::show_message({.row = 12,
                                  .column = 20,
                                  .width = 40,
                                  .kind = widgets::MessageKind::kYesNo,
                                  .sound = widgets::Sound::kTick,
                                  .mouse = platform::mouse_present},
                                 "Import the " + std::to_string(n) + (n == 1 ? " line" : " lines") +
                                     " of the rows that passed, and leave the refused rows out?");
}

// Closes the six files, writes and opens them again (the database takes
// the lines as they are); false after a failure was told.
bool written(const std::vector<data::JobRecord>& lines) {
    // Asked once and kept, so that closing and opening again go by the same answer. Without job
    // files in the data directory both steps are skipped and count as successful.
    const bool in_files = data::job_book_in_data_dir();
    if (const Status closed = in_files ? data::close_job_files() : Status::kOk; closed != Status::kOk)
        widgets::show_error_screen(base::status_number(closed), kRoutine);
    widgets::show_message({.row = 11,
                           .column = 25,
                           .width = 30,
                           .kind = widgets::MessageKind::kMessage,
                           .mouse = platform::mouse_present},
                          "Importing job lines");
    const data::ImportWrite w = data::write_job_import(lines);
    if (w.status != Status::kOk) widgets::show_note(data::import_failure_text(w));
    // A failed write has had its note already; the error screen is for the graver case that the
    // files themselves can no longer be used.
    if (!w.files_usable) widgets::show_error_screen(base::status_number(w.status), kRoutine);
    // The files are opened again after a failed write too, as long as they are usable, because the
    // rest of the program works on open files.
    if (const data::OpenResult opened = in_files ? data::open_job_files() : data::OpenResult{};
        opened.status != Status::kOk) {
        widgets::show_note(data::open_failure_text(opened));
        widgets::show_error_screen(base::status_number(opened.status), kRoutine);
    }
    data::refresh_record_counts();
    shell::paint_status_lines();
    return w.status == Status::kOk;
}

}  // namespace

// Wraps each refusal by itself. With width 10, "row 3 bad date" is cut at the blank at index 9
// into "row 3 bad"; that blank is dropped and "date" follows behind three blanks. width must be
// more than 3, or the further lines have no room. The conversion to CP437 comes first, so that one
// byte is one column.
std::vector<std::string> refusal_lines(const std::vector<data::ImportRefusal>& refusals, std::size_t width) {
    constexpr std::string_view kIndent = "   ";
    std::vector<std::string> out;
    for (const data::ImportRefusal& r : refusals) {
        std::string text = base::to_cp437(data::refusal_text(r));
        bool first = true;
        while (!text.empty()) {
            const std::size_t room = first ? width : width - kIndent.size();
            // The search starts at index room, not room - 1: a blank just past the last column
            // still allows a full line.
            std::size_t cut = text.size() <= room ? text.size() : text.rfind(' ', room);
            // A word longer than the line is split at the edge. A blank at index 0 is treated
            // alike, since a cut of 0 would remove nothing and the loop would not end.
            if (cut == std::string::npos || cut == 0) cut = std::min(room, text.size());
            out.push_back((first ? "" : std::string(kIndent)) + text.substr(0, cut));
            text.erase(0, cut);
            if (!text.empty() && text.front() == ' ') text.erase(0, 1);
            first = false;
        }
    }
    return out;
}

void run_import_jobs() {
    const std::string name = chosen_file();
    if (name.empty()) return;
    std::string bytes, why;
    if (!read_csv_file(name, bytes, why)) {
        widgets::show_note(why);
        return;
    }
    const data::ImportPlan plan = data::plan_job_import(bytes);
    // A plan without lines but with refused rows goes on, so that the user sees the reasons; one
    // with neither ends here.
    if (!plan.failure.empty() || (plan.lines.empty() && plan.refused_rows == 0)) {
        note(data::import_summary(plan, data::ImportOutcome::kNothingWritten));
        return;
    }
    if (plan.refused_rows > 0 && !refused_rows_accepted(plan)) return;
    // At least one line is left here: the check above and refused_rows_accepted both stop an empty
    // plan. After a failed write the summary is left out, as the failure was told.
    if (written(plan.lines)) note(data::import_summary(plan, data::ImportOutcome::kWritten));
}

}  // namespace maint
