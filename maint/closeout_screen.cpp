/*
 * Removes the jobs of a chosen year and earlier, after a dialog that also settles pending jobs and
 * a printed list. The order of steps guards the data: close_out copies the job lines to JOBS.NEW,
 * then opens the printer, and remove_jobs has keep_copy turn the copy into JOBS.BAK just before
 * the first deletion. If the copy or the printer fails, no job is removed and the earlier JOBS.BAK
 * is untouched. After deletions the job files are flushed and the counts refreshed, and the
 * outcome is told last. close_out runs inside run_with_job_book_alone; the dialog comes before it.
 */
#include "maint/closeout_screen.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/format_mask.h"
#include "base/status.h"
#include "data/config.h"
#include "data/job_book_files.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/printer_ports.h"
#include "maint/job_book_alone.h"
#include "os/file_services.h"
#include "reporting/report_channel.h"
#include "reporting/report_frame.h"
#include "shell/desktop.h"
#include "ui/platform/clock.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/error_screen.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/masked_field.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/window.h"

namespace maint {

namespace {

using base::Status;

constexpr const char* kTitle = "Year-end Close-out";
// The close-out's copy is made under this name and becomes JOBS.BAK only
// when a job is removed, so a close-out that removes nothing leaves the
// JOBS.BAK of an earlier one.
constexpr const char* kCopyName = "JOBS.NEW";
constexpr const char* kRoutine = "Closeout";
constexpr const char* kListMask = "&  &   $$##,###,###.##   ##/##/####";
constexpr int kAttr = 0x07;
constexpr int kTextColumn = 16;
constexpr int kYearRow = 10;
constexpr int kYearColumn = 36;
constexpr int kPendingRow = 12;
constexpr int kPendingColumn = 45;
constexpr int kListRow = 14;
constexpr int kListColumn = 51;
constexpr int kDateColumn = 72;
constexpr int kYearsBack = 3;
constexpr int kLastField = 2;

// What the dialog edits. The year is inclusive, and both flags have to start as true because
// draw_dialog paints a fixed "Y" for each.
struct Choices {
    int year = 0;
    bool leave_pending = true;
    bool list = true;
};

void draw_dialog(const Choices& c) {
    widgets::draw_window({.title = kTitle,
                          .top = 6,
                          .left = 14,
                          .bottom = 16,
                          .right = 66,
                          .attr = kAttr,
                          .frame = widgets::FrameStyle::kSingle,
                          .shadow = widgets::Shadow::kBelowRight});
    platform::write_text(kTitle, 6, 17, kAttr);
    widgets::show_function_keys("!2C");
    platform::write_text("This will erase prior year's data from the files.", 7, kTextColumn, kAttr);
    platform::write_text("Back-up your data.  JOBS.BAK will be created.", 8, kTextColumn, kAttr);
    // The edit columns depend on these texts: the gap for the year begins 20 characters in (16 +
    // 20 = 36), and the two "Y"s stand at 16 + 29 = 45 and 16 + 35 = 51. Changing a text means
    // changing its column.
    platform::write_text("Remove jobs done in      and prior.", kYearRow, kTextColumn, kAttr);
    platform::write_text(std::to_string(c.year), kYearRow, kYearColumn, kAttr);
    platform::write_text("Leave Pending jobs on file?  Y", kPendingRow, kTextColumn, kAttr);
    platform::write_text("List deleted jobs on the printer?  Y", kListRow, kTextColumn, kAttr);
}

int edit_year(Choices& c) {
    widgets::DateParts date{.month = -1, .day = -1, .year = c.year};
    std::string text;
    int exit_key = 0;
    // The year changes only when the field reports a date; the key that ended the editing is
    // returned in either case.
    if (widgets::edit_date_field(date, kYearRow, kYearColumn, text, exit_key)) c.year = date.year;
    return exit_key;
}

// Asked again until the answer is Y or N or Esc leaves the field.
int edit_yes_no(int row, int column, bool& flag) {
    std::string value = flag ? "Y" : "N";
    for (;;) {
        platform::locate(row, column);
        int exit_key = 0;
        const std::string answer = widgets::edit_masked_field({.mask = "*",
                                                               .case_mode = widgets::CaseMode::kCapitals,
                                                               .extended_keys_end = true,
                                                               .foreground = kAttr % 16,
                                                               .background = kAttr / 16},
                                                              value, exit_key);
        // Esc comes before the check of the answer, so it leaves the flag as it was whatever the
        // field holds.
        if (exit_key == platform::kEsc) return exit_key;
        if (answer == "Y" || answer == "N") {
            flag = answer == "Y";
            return exit_key;
        }
        // A wrong answer becomes the text of the next round and its exit key is dropped, so F1 or
        // an arrow cannot leave the field until it holds Y or N.
        value = answer;
    }
}

int edit_field(int field, Choices& c) {
    switch (field) {
        case 0:
            return edit_year(c);
        case 1:
            return edit_yes_no(kPendingRow, kPendingColumn, c.leave_pending);
        default:
            return edit_yes_no(kListRow, kListColumn, c.list);
    }
}

// The dialog: true when F1 starts the close-out, false for Esc or F2.
bool ask(Choices& c) {
    // The loop keeps one field open at a time and moves by the key that ended it; a key without a
    // case opens the same field again.
    draw_dialog(c);
    int field = 0;
    for (;;) {
        switch (edit_field(field, c)) {
            case platform::kUp:
            case platform::kShiftTab:
                field = std::max(field - 1, 0);
                break;
            case platform::kDown:
            case platform::kTab:
                field = std::min(field + 1, kLastField);
                break;
            case platform::kEnter:
                // Enter goes round from the last field to the first, while the arrows and Tab stop
                // at the ends. Enter therefore never starts the close-out; that takes F1.
                field = field == kLastField ? 0 : field + 1;
                break;
            case platform::kEsc:
            case platform::kF2:
                return false;
            case platform::kF1:
                return true;
            default:
                break;
        }
    }
}

void tell(const std::string& text) {
    widgets::show_message({.row = 12,
                           .column = 20,
                           .width = 40,
                           .kind = widgets::MessageKind::kOk,
                           .sound = widgets::Sound::kTick,
                           .mouse = platform::mouse_present},
                          text);
}

// A job won but not completed ("Y") is work in progress: never removed.
bool qualifies(const data::JobRecord& r, const Choices& c) {
    return data::line_number(r) == 0 && r.year > 0 && r.year <= c.year && r.status != 'Y' &&
           !(c.leave_pending && r.status == 'P');
}

// Both codes are a normal end of the walk; any other status except kOk is treated as an error.
bool walk_ended(Status rc) { return rc == Status::kEndOfIndex || rc == Status::kEmptyIndex; }

// The removed-jobs list on the configured printer port.
struct List {
    reporting::ReportChannel channel{};
    bool started = false;
};

void print_line(List& list, const data::JobRecord& r) {
    reporting::ReportChannel& ch = list.channel;
    // The heading waits for the first line, so a close-out that removes nothing prints no page.
    // close_out uses the same flag to decide on the form feed.
    if (!list.started) {
        const platform::Date today = platform::today();
        send_code(ch, data::active_printer.emphasis_on);
        write_text(ch, "Year-end Close-out -- List of deleted jobs");
        move_to_column(ch, kDateColumn);
        write_text(ch,
                   reporting::dos_date_text({.month = today.month, .day = today.day, .year = today.year}));
        send_code(ch, data::active_printer.emphasis_off);
        end_line(ch);
        end_line(ch);
        list.started = true;
    }
    write_line(ch, base::print_using(kListMask, {reporting::safe_report_text(data::job_code_of(r)),
                                                 reporting::safe_report_text(r.description), r.bid, r.month,
                                                 r.day, r.year}));
}

struct Removed {
    int records = 0;
    int jobs = 0;
    Status kept = Status::kOk;  // how keeping the copy went, before the first removal
};

// Walks the lines in job-code order and removes each job that qualifies,
// listing its lines when a list is wanted. keep_copy runs once, before the
// first job is removed; when it fails nothing is removed.
Removed remove_jobs(const Choices& c, List* list, const std::function<Status()>& keep_copy) {
    Removed removed;
    std::string key;
    data::JobRecord r;
    Status rc = data::step_line(data::LineStep::kFirst, key, r);
    while (rc == Status::kOk) {
        // Lines other than 0 never qualify, so the lines of a job that stays are passed one by
        // one.
        if (!qualifies(r, c)) {
            rc = data::step_line(data::LineStep::kNext, key, r);
            continue;
        }
        // The first six characters of the key are the job number, which the lines of a job share.
        const std::string number = key.substr(0, 6);
        std::vector<data::JobRecord> lines;
        // Reads the whole job before deleting it, for the list and the count. When the loop ends
        // with kOk, key is already the first line of the next job, where the walk resumes after
        // the delete.
        while (rc == Status::kOk && key.compare(0, 6, number) == 0) {
            lines.push_back(r);
            rc = data::step_line(data::LineStep::kNext, key, r);
        }
        // A read error leaves before this job is touched, so it stays whole on file; the error is
        // shown after the loop.
        if (rc != Status::kOk && !walk_ended(rc)) break;
        if (removed.jobs == 0) {
            // Returns with no records counted, so close_out drops the copy and reports the reason.
            if (removed.kept = keep_copy(); removed.kept != Status::kOk) return removed;
        }
        if (list != nullptr) {
            for (const data::JobRecord& line : lines) print_line(*list, line);
        }
        if (const Status deleted = data::delete_job(number, {.keep_history = true}); deleted != Status::kOk) {
            widgets::show_error_screen(base::status_number(deleted), kRoutine);
        }
        removed.records += static_cast<int>(lines.size());
        ++removed.jobs;
        // The line after the job, which the delete left on file.
        if (rc == Status::kOk) rc = data::step_line(data::LineStep::kAtOrAfter, key, r);
    }
    if (!walk_ended(rc)) widgets::show_error_screen(base::status_number(rc), kRoutine);
    return removed;
}

void drop_copy() {
    // A copy that cannot be removed only keeps the job data file once more.
    base::ignore_status(os::delete_file(kCopyName));
}

// The copy becomes JOBS.BAK in one step, durably, before a job goes.
Status keep_copy() {
    if (const Status replaced = os::replace_file(kCopyName, data::kCloseoutBackupName);
        replaced != Status::kOk)
        return replaced;
    // The new name lasts through a crash only once its directory is written, so the deletions wait
    // for this as well.
    return os::commit_directory_of(data::kCloseoutBackupName);
}

// Used for a failed copy and for a failed keep_copy. Both come before the first deletion, which is
// what makes "no job was removed" true.
void tell_no_backup(Status rc) {
    std::string why = "error " + base::to_string(rc);
    if (rc == Status::kShortTransfer) why += ", the disk is full";
    tell(std::string(data::kCloseoutBackupName) + " could not be made (" + why + "), so no job was removed.");
}

void close_out(const Choices& c) {
    widgets::show_function_keys("");
    if (const Status copied = data::copy_job_lines_file(kCopyName); copied != Status::kOk) {
        tell_no_backup(copied);
        return;
    }
    List list;
    if (c.list) {
        // Opened before any deletion, so a printer that cannot be opened stops the close-out while
        // every job is still on file.
        const reporting::ChannelResult opened = reporting::open_report_channel(
            data::port_device_name(data::program_config.port), {.title = kTitle}, list.channel);
        if (!opened.ok) {
            drop_copy();
            tell(opened.message);
            return;
        }
    }
    const Removed removed = remove_jobs(c, c.list ? &list : nullptr, keep_copy);
    if (removed.records > 0) {
        if (const Status flushed = data::flush_job_files(); flushed != Status::kOk) {
            widgets::show_error_screen(base::status_number(flushed), kRoutine);
        }
        data::refresh_record_counts();
        shell::paint_status_lines();
    } else {
        // Nothing removed: the JOBS.BAK of an earlier close-out stays.
        drop_copy();
    }
    if (c.list) {
        // The form feed depends on a started list, but the channel is closed whenever it was
        // opened, even if nothing was printed.
        if (list.started) form_feed(list.channel);
        if (const reporting::ChannelResult closed = reporting::close_report_channel(list.channel);
            !closed.ok) {
            tell(closed.message);
        }
    }
    // Tested first, because a copy that could not be kept also leaves records at 0 and would
    // otherwise be told as "no records found".
    if (removed.kept != Status::kOk) {
        tell_no_backup(removed.kept);
    } else if (removed.records > 0) {
        tell(std::to_string(removed.records) + " records consisting of " + std::to_string(removed.jobs) +
             " jobs have been deleted.");
    } else {
        tell("There were no records found for " + std::to_string(c.year) + " to delete.");
    }
}

}  // namespace

void run_year_end_closeout() {
    // Proposes the third year back: in 2024 the dialog offers 2021, so the jobs of 2022 and later
    // stay unless the user changes it.
    Choices c{.year = platform::today().year - kYearsBack};
    // The job book is asked for alone only after F1; leaving the dialog with Esc or F2 changes
    // nothing.
    if (ask(c)) run_with_job_book_alone("close-out", [&c] { close_out(c); });
}

}  // namespace maint
