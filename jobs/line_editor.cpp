/*
 * Edits one job line in place, field by field, and saves it. edit_job_line loops over an Editor:
 * edit_field reads a field into the record, check_field accepts it or sends the user back, and
 * next_field or previous_field picks the following one from what has been entered so far. The loop
 * ends past the last field, on F1, Esc or F2, or when a step abandons it. save adds or changes the
 * line depending on on_file. The job's lock is taken before a given line is read, or once a new
 * job's number is accepted.
 */
#include "jobs/line_editor.h"


#include "base/text.h"
#include "data/config.h"
#include "data/job_keys.h"
#include "jobs/edit_lock.h"
#include "jobs/job_number.h"
#include "jobs/list_line.h"
#include "jobs/messages.h"
#include "jobs/screen_colours.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "ui/widgets/date_field.h"
#include "ui/widgets/error_screen.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/masked_field.h"
#include "ui/widgets/number_field.h"
#include "ui/widgets/window.h"

namespace jobs {

namespace {

using namespace platform;

constexpr const char* kMoneyPicture = "###,###,###.##";

// The order matters: previous_field steps back by subtracting 1 and compares with kStatus. kEnd is
// no field but the sign that the line is complete.
enum Field : int { kCode = 0, kDescription, kStatus, kBid, kEstimate, kDate, kEnd = -1 };

// What a field's check decided.
enum class Check { kOk, kAgain, kAbandon };

// The state of one edit, shared by the helpers below. edit_job_line fills it by position, so the
// order of the members must match its initializer. As the lock is a member, each return from there
// gives the job back.
struct Editor {
    JobFiles& files;
    int row;
    data::JobRecord rec;
    data::JobRecord old;  // as read, for the history
    bool on_file = false;
    std::string highest;  // the highest code, for the proposal
    EditLock lock;        // the job's, from its code on
};

bool continuation(const data::JobRecord& r) { return data::line_number(r) > 0; }
// Lines with these statuses carry no bid or date: next_field ends the line after the status, and
// clear_bid_if_unbid empties what was there.
bool bidless_status(char s) { return s == 'L' || s == ' '; }
std::string trimmed(const std::string& s) { return base::trim_field(s); }

void print_row(const Editor& ed) {
    write_text(list_line_text(ed.rec, kGeneralMode), ed.row, 3, window_attr());
}

// The flags let Esc, Tab and the extended keys end the field as Enter does; exit tells the caller
// which key it was, and the main loop steers by it.
std::string mask_input(int row, int col, std::string value, const std::string& mask,
                       widgets::CaseMode case_mode, int& exit) {
    locate(row, col);
    return widgets::edit_masked_field({.mask = mask,
                                       .case_mode = case_mode,
                                       .extended_keys_end = true,
                                       .esc_ends = true,
                                       .tab_ends = true,
                                       .foreground = field_foreground(),
                                       .background = field_background()},
                                      value, exit);
}

base::Money number_input(int row, int col, base::Money value, int& exit) {
    const std::string typed = widgets::edit_number_field(
        {.row = row, .column = col, .picture = kMoneyPicture, .value = base::money_text(value, 2)}, exit);
    // Text that does not parse as money leaves the value as it was before the edit.
    return base::money_parse(typed).value_or(value);
}

// Field 0 of a new job: the code, proposed when it is still blank.
Check edit_code(Editor& ed, std::string& typed, int& exit) {
    // Blank on the first pass only, unless the user clears it; a number refused by check_code is
    // offered again as typed.
    if (trimmed(typed).empty()) {
        auto proposal = propose_job_number(
            data::program_config.job_letter.empty() ? 'W' : data::program_config.job_letter[0],
            data::current_fiscal_year, ed.highest,
            [&](const std::string& code) { return ed.files.find_key(code) == kStatusOk; });
        // No free number is left for this letter and year, so there is nothing to edit and the
        // whole edit is given up.
        if (!proposal) {
            message_box(
                {.row = 12,
                 .column = 20,
                 .width = 40,
                 .kind = widgets::MessageKind::kOk,
                 .sound = widgets::Sound::kTick},
                "You have 26,000 jobs on file. You will have to delete one before you can add a new one.");
            return Check::kAbandon;
        }
        typed = *proposal;
    }
    typed = mask_input(ed.row, 3, typed, "@99999", widgets::CaseMode::kCapitals, exit);
    return Check::kOk;
}

Check check_code(Editor& ed, const std::string& typed) {
    if (!data::is_complete_job_number(typed)) {
        message_box({.row = 12,
                     .column = 20,
                     .width = 40,
                     .kind = widgets::MessageKind::kYesNo,
                     .sound = widgets::Sound::kTick},
                    "You have entered an incomplete job number.  Use the format 'Wyy###'.");
        return Check::kAgain;
    }
    const std::string code = typed + "0";
    if (ed.files.line_count() > 0) {
        const base::Status status = ed.files.find_key(code);
        if (status == kStatusOk) {
            bell();
            message_box({.row = 12,
                         .column = 25,
                         .width = 30,
                         .kind = widgets::MessageKind::kOk,
                         .sound = widgets::Sound::kTick},
                        "Job " + typed + " is already on file");
            return Check::kAgain;
        }
        // Not found is the good answer here. After any other failure it is unknown whether the
        // number is free, so it is not accepted.
        if (status != kStatusNotFound) {
            report_file_error(status, "JobEdit");
            return Check::kAgain;
        }
    }
    // Another session may be adding the same number.
    if (!ed.lock.take(ed.files, code)) return Check::kAbandon;
    // Set only with the lock held. Until then the code is blank and ready_to_save refuses the
    // line, so Esc in the code field leaves without a question.
    ed.rec.code = code;
    return Check::kOk;
}

// The window lies just below the edited row: for row 8 the frame takes rows 9 to 11 and the number
// stands on row 10. The screen beneath is put back afterwards.
void estimate_popup(Editor& ed, int& exit) {
    const ScreenSave under = save_screen();
    widgets::draw_window({.title = "Estimated Cost",
                          .top = ed.row + 1,
                          .left = 35,
                          .bottom = ed.row + 3,
                          .right = 54,
                          .attr = window_attr(),
                          .frame = widgets::FrameStyle::kSingle});
    ed.rec.estimated_cost = number_input(ed.row + 2, 37, ed.rec.estimated_cost, exit);
    restore_screen(under);
}

// Keeps a line without a bid from holding on to an earlier one: changing a line with a bid to 'L'
// empties its bid and sets its date to 0/0/0.
void clear_bid_if_unbid(data::JobRecord& r) {
    if (!bidless_status(r.status)) return;
    r.bid = {};
    r.month = r.day = r.year = 0;
}

// Edits one field; the key that left it goes to exit.
Check edit_field(Editor& ed, int field, std::string& typed_code, int& exit) {
    switch (field) {
        case kCode:
            return edit_code(ed, typed_code, exit);
        case kDescription:
            // Trimmed for editing and padded again afterwards, so the record's description keeps
            // its fixed width. The mask has one character for each position.
            ed.rec.description = data::padded_text(
                mask_input(ed.row, 10, trimmed(ed.rec.description), std::string(data::kDescriptionSize, '!'),
                           widgets::CaseMode::kAsTyped, exit),
                data::kDescriptionSize);
            return Check::kOk;
        case kStatus: {
            const std::string s = mask_input(ed.row, 50, std::string(1, ed.rec.status), "!",
                                             widgets::CaseMode::kCapitals, exit);
            // An emptied field counts as the blank status; s[0] of an empty string would store a
            // null character instead.
            ed.rec.status = s.empty() ? ' ' : s[0];
            return Check::kOk;
        }
        case kBid:
            ed.rec.bid = number_input(ed.row, 52, ed.rec.bid, exit);
            return Check::kOk;
        case kEstimate:
            estimate_popup(ed, exit);
            return Check::kOk;
        default: {
            widgets::DateParts date{.month = ed.rec.month, .day = ed.rec.day, .year = ed.rec.year};
            std::string text;
            // The record's date changes only when the date field reports success; otherwise the
            // earlier date stays.
            if (widgets::edit_date_field(date, ed.row, 67, text, exit)) {
                ed.rec.month = static_cast<std::int16_t>(date.month);
                ed.rec.day = static_cast<std::int16_t>(date.day);
                ed.rec.year = static_cast<std::int16_t>(date.year);
            }
            return Check::kOk;
        }
    }
}

Check check_field(Editor& ed, int field, const std::string& typed_code, int exit) {
    switch (field) {
        case kCode:
            return check_code(ed, typed_code);
        case kDescription:
            // F1 may leave an empty line: it ends the editing without saving.
            return trimmed(ed.rec.description).empty() && exit != kF1 ? Check::kAgain : Check::kOk;
        case kStatus:
            // F10 shows the list of statuses even when the present one is valid, and the user
            // stays in the field.
            if (exit == kF10 || !data::is_valid_status(ed.rec.status, continuation(ed.rec))) {
                message_box({.row = 10,
                             .column = 20,
                             .width = 40,
                             .kind = widgets::MessageKind::kOk,
                             .sound = widgets::Sound::kTick},
                            status_help_text());
                return Check::kAgain;
            }
            clear_bid_if_unbid(ed.rec);
            return Check::kOk;
        default:
            return Check::kOk;
    }
}

int next_field(const Editor& ed, int field) {
    switch (field) {
        case kCode:
            return kDescription;
        case kDescription:
            return kStatus;
        case kStatus:
            return bidless_status(ed.rec.status) ? kEnd : kBid;
        case kBid:
            return ed.rec.bid.raw != 0 ? kEstimate : continuation(ed.rec) ? kEnd : kDate;
        case kEstimate:
            return continuation(ed.rec) ? kEnd : kDate;
        default:
            return kEnd;
    }
}

// Mirrors next_field: from the date it goes to the bid when the bid is zero, as the estimate was
// skipped. It never returns kCode; the description is the earliest field it goes back to.
int previous_field(const Editor& ed, int field) {
    if (field == kDate && ed.rec.bid.raw == 0) return kBid;
    return field <= kStatus ? kDescription : field - 1;
}

bool ready_to_save(const Editor& ed) {
    return !trimmed(ed.rec.code).empty() && !trimmed(ed.rec.description).empty();
}

enum class Saved { kYes, kNo, kTryAgain };

// Saves the line. kNo after a failure has been reported; kTryAgain after a
// full disk, with the line still as typed, for the user to save again once
// there is room, and after another session changed the line first, with
// the line as it is now, for the user to edit again.
Saved save(Editor& ed, std::string& key) {
    // old goes along so that a change made by another session since the line was read can be
    // noticed.
    const base::Status status = ed.on_file ? ed.files.change_line(ed.old, ed.rec) : ed.files.add_line(ed.rec);
    if (status == base::Status::kChangedElsewhere) {
        report_changed_elsewhere(ed.rec.code);
        if (ed.files.get_eq(ed.rec.code, ed.rec) != kStatusOk) return Saved::kNo;
        // The fresh reading becomes the new basis; with the former one the next try would be
        // refused again.
        ed.old = ed.rec;
        return Saved::kTryAgain;
    }
    if (status != kStatusOk) {
        return report_change_failure(status, "JobEdit") ? Saved::kTryAgain : Saved::kNo;
    }
    // Tells the caller the code of a new line; for a line on file, key holds it already.
    if (!ed.on_file) key = ed.rec.code;
    return Saved::kYes;
}

// The status test of F1 (and of a Yes to the save question).
bool status_acceptable(Editor& ed) {
    if (!data::is_valid_status(ed.rec.status, continuation(ed.rec))) {
        message_box({.row = 10,
                     .column = 20,
                     .width = 40,
                     .kind = widgets::MessageKind::kYesNo,
                     .sound = widgets::Sound::kTick},
                    status_help_text());
        return false;
    }
    clear_bid_if_unbid(ed.rec);
    return true;
}

bool is_forward(int key) { return key == kEnter || key == kDown || key == kTab; }
bool is_backward(int key) { return key == kShiftTab || key == kUp; }

}  // namespace

int edit_job_line(JobFiles& files, std::string& key, int row) {
    Editor ed{files, row, {}, {}, false, {}, {}};
    // Without a highest code, as in an empty file, the proposal starts at number 001.
    if (files.last_key(ed.highest) != kStatusOk) ed.highest.clear();
    widgets::show_function_keys("120aQ");
    int field = kCode;
    if (!key.empty()) {
        field = kDescription;
        // Locked before it is read, so the line shown is the one as it stands under the lock.
        if (!ed.lock.take(files, key)) return kEsc;
        const base::Status status = files.get_eq(key, ed.rec);
        if (status == kStatusOk) {
            ed.on_file = true;
        } else if (status == kStatusNotFound) {
            // A code not on file starts a blank line with that code; on_file stays false, so save
            // will add it.
            ed.rec = {};
            ed.rec.code = data::padded_text(key, data::kJobCodeSize);
        } else {
            report_file_error(status, "JobEdit");
            return kEsc;
        }
    }
    // Taken before the first field is edited: change_line needs the line as it was read.
    ed.old = ed.rec;
    std::string typed_code;
    for (;;) {
        print_row(ed);
        int exit = kEnter;
        if (edit_field(ed, field, typed_code, exit) == Check::kAbandon) return kEsc;
        if (exit == kEsc || exit == kF2) {
            ed.rec.description = data::padded_text(trimmed(ed.rec.description), data::kDescriptionSize);
            // A line without a code or description is left without asking, and a No drops what was
            // typed. After a Yes, exit is still Esc or F2, so the line goes through the same check
            // and save as with F1.
            if (!ready_to_save(ed) || !message_box({.row = 14,
                                                    .column = 20,
                                                    .width = 21,
                                                    .kind = widgets::MessageKind::kYesNo,
                                                    .sound = widgets::Sound::kTick},
                                                   "Save this line?"))
                return exit;
        }
        const Check checked = check_field(ed, field, typed_code, exit);
        if (checked == Check::kAgain) continue;
        if (checked == Check::kAbandon) return kEsc;
        const bool ending = exit == kEsc || exit == kF2 || exit == kF1;
        if (ending) {
            if (!ready_to_save(ed)) return exit;  // F1 on a line left empty: nothing to save
            if (!status_acceptable(ed)) {
                // Moves to the field at fault, since the user may have pressed the key in a
                // different one.
                field = kStatus;
                continue;
            }
            const Saved saved = save(ed, key);
            // The field stays the same, so the user goes on where the save was tried.
            if (saved == Saved::kTryAgain) continue;
            // A failed save is returned as Esc, whichever key was pressed, so the caller can tell
            // it from a line saved with F1 or F2.
            return saved == Saved::kYes ? exit : kEsc;
        }
        int next = field;
        if (is_forward(exit))
            next = next_field(ed, field);
        else if (is_backward(exit))
            next = previous_field(ed, field);
        if (next == kEnd) {
            // The top of the loop is not reached again on this way out, so the last field's value
            // is shown here.
            print_row(ed);
            if (!ready_to_save(ed)) return exit;
            // No status test is needed here: the way to kEnd leads through the status field and
            // its check.
            const Saved saved = save(ed, key);
            if (saved == Saved::kTryAgain) continue;
            return saved == Saved::kYes ? exit : kEsc;
        }
        field = next;
    }
}

}  // namespace jobs
