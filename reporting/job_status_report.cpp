/*
 * Lists the tagged jobs of one fiscal year by bid date, with month groups and totals, and gives a
 * CSV channel its rows along the way. write_job_status_report sets up one JobStatusRun that the
 * other steps share: walk_jobs reads the jobs and their lines, process_line prints and sums each,
 * and end_group closes a month when the next one begins. No job follows the last month, so it is
 * closed after the walk. Page breaks rest on run.lines, which each step must keep up with what it
 * writes. A cancelled run ends the walk, but the total line is still written.
 */
#include "reporting/job_status_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "base/month_name.h"
#include "data/config.h"
#include "data/csv.h"
#include "data/job_keys.h"
#include "data/job_record.h"
#include "data/job_store.h"
#include "reporting/history_reports.h"

namespace reporting {

using data::csv_count;
using data::csv_date;
using data::csv_empty;
using data::csv_line;
using data::csv_money;
using data::csv_percent;
using data::csv_text;
using data::decode_job;
using data::find_line_key;
using data::job_code_of;
using data::JobRecord;
using data::KeyLookup;
using data::kJobCodeSize;
using data::kJobRecordSize;
using data::line_number;
using data::LineStep;
using data::padded_text;
using data::program_config;
using data::step_walk;
using data::Walk;

namespace {

using base::Money;
using base::operator""_cp;
using base::Status;

constexpr std::string_view kTitleMask =
    "&Job Status Report for Fiscal Year ####                                &";
constexpr std::string_view kPageMask = "Page ###";
// "Page ###" is eight characters long, so from column 73 it ends in column 80, the last of the
// screen.
constexpr int kPageColumn = 73;
// With a number of 6 characters and a description of 39, the amount ends in column 64
// (6+2+39+2+15) and the date begins in column 67, under the heads that write_heading sets.
const base::FormatMask kDatedLine = base::read_mask("&  &  $$##,###,###.##  ##/##/####");
const base::FormatMask kUndatedLine = base::read_mask("&  &  $$##,###,###.##");
const base::FormatMask kContinuationLine = base::read_mask("&  &");
constexpr int kStatusColumn = 79;
// The counts of jobs take seven digits, ending in column 39 as the
// breakdown's and the subtotal's did with six: the breakdown's label and the
// month name leave them the room.
constexpr std::string_view kBreakdownLine =
    "        \\                    \\#,###,### jobs     $$##,###,###.##  ###.##%";
constexpr std::string_view kSubtotalMany = "        Subtotal for &#,###,### jobs  $$#,###,###,###.##";
// Eight blanks and one digit take the nine columns of #,###,###, and "job" is followed by one
// blank more than "jobs", so the amount stands in the same columns as in the form for many.
constexpr std::string_view kSubtotalOne = "        Subtotal for &        # job   $$#,###,###,###.##";
constexpr std::string_view kFinalMany = "&        #,###,### jobs  $$#,###,###,###.## total";
constexpr std::string_view kFinalOne = "&                # job   $$#,###,###,###.## total";
// Month names are padded to the longest one, so the name ends in column 30 (8+13+9) and the count
// in column 39 for May as for September.
constexpr std::size_t kMonthNameWidth = 9;  // "September"
constexpr int kRuleIndent = 46;             // the rules stand under the amounts, columns 47 to 64
constexpr int kRuleLength = 18;
constexpr int kScreenWidth = 80;
constexpr int kFirstBodyLine = 9;  // the counter is above it once a body line is written

// The rule characters are taken as single bytes of the code page, because rule() repeats one char;
// the same character in UTF-8 would take several.
const char kThin = "─"_cp[0];
const char kDouble = "═"_cp[0];

std::string rule(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Both arrays are in kReportStatuses order, which is not the order of the history sums.
struct StatusCounts {
    std::array<std::int32_t, 5> counts{};
    std::array<Money, 5> totals{};
};

// The slot of a status letter in kReportStatuses; -1 for any other letter.
int status_slot(char status) {
    const auto* found = std::find(kReportStatuses.begin(), kReportStatuses.end(), status);
    return found == kReportStatuses.end() ? -1 : static_cast<int>(found - kReportStatuses.begin());
}

enum class Scope { kMonth, kReport };

// The state of one report. The group fields belong to the month being listed and are cleared as it
// closes; the report fields run on to the end.
struct JobStatusRun {
    ReportRun run;
    JobStatusOptions options;
    // Sets the room kept for a breakdown, and whether the status letter is printed on each line.
    int tagged_count = 0;
    std::string selection;
    int group_month = 0;  // 0: no group open
    std::int32_t group_jobs = 0;
    Money group_total;
    StatusCounts group;
    std::int32_t report_jobs = 0;
    Money grand_total;
    StatusCounts report;
    // The number of the last job listed; continuation lines are printed only when they belong to
    // it.
    std::string current_job;
    // Reused for every line: the safe texts and the line built of them.
    std::string number;
    std::string description;
    ReportLine line;

    bool cancelled() const { return run.channel.cancelled; }
    bool to_paper() const { return sends_printer_codes(run.channel); }
};

// Used for the first page directly and for later ones through check. It leaves run.lines at the
// first body line, which write_breakdown relies on to tell a fresh page.
void write_heading(JobStatusRun& s) {
    ReportRun& run = s.run;
    ReportChannel& ch = run.channel;
    ++run.page;
    // The control strings of the page start are the title mask's first value.
    start_page_heading(ch, run.printer, run.font, run.colours.heading);
    write_line(ch, base::print_using(kTitleMask, {"", s.options.fiscal_year, run.date_text}));
    write_text(ch, run.owner_name);
    move_to_column(ch, kPageColumn);
    write_line(ch, base::print_using(kPageMask, {run.page}));
    end_line(ch);
    if (s.to_paper()) {
        send_code(ch, run.printer.subtitle_on);
        write_text(ch, s.selection);
        send_code(ch, run.printer.subtitle_off);
        end_line(ch);
    } else {
        write_line(ch, s.selection);
    }
    end_line(ch);
    if (!s.to_paper()) {
        set_colour(ch, run.colours.body);
    }
    write_text(ch, "Job");
    send_code(ch, run.printer.underline_on);
    end_line(ch);
    write_text(ch, "Number");
    move_to_column(ch, 9);
    write_text(ch, "Description");
    move_to_column(ch, 55);
    write_text(ch, "Bid Amount");
    move_to_column(ch, 69);
    write_text(ch, "Bid Date");
    if (s.to_paper()) {
        send_code(ch, run.printer.underline_off);
        send_code(ch, run.printer.emphasis_off);
        end_line(ch);
        // run.lines is the number of the next line to write: seven lines are written above on
        // paper. The screen has a row of rules as well, since it has no underlining, and so goes
        // on at 9.
        run.lines = 8;
    } else {
        end_line(ch);
        write_text(ch, rule(kThin, 6));
        move_to_column(ch, 9);
        write_text(ch, rule(kThin, 39));
        move_to_column(ch, 51);
        write_text(ch, rule(kThin, 14));
        move_to_column(ch, 67);
        write_line(ch, rule(kThin, 10));
        run.lines = 9;
    }
}

// A CSV row: what it is, the line's fields or the month's, the count and
// the share.
struct StatusRow {
    std::string_view row;
    std::string job{};
    int line = -1;
    std::string description{};
    char status = ' ';
    Money amount{};
    int month = 0;
    int day = 0;
    int year = 0;
    int group_month = 0;
    // Here too -1 means an empty cell, because a month without a tagged job has a true count of 0.
    std::int32_t jobs = -1;
    std::optional<Money> share{};
};

// The cells must stay in the order of write_header_row. A group month of 0 leaves the month cell
// empty, as on the line rows and the year's rows.
void write_row(JobStatusRun& s, const StatusRow& r) {
    write_csv_row(s.run.channel,
                  csv_line({csv_text(r.row), csv_text(r.job), r.line < 0 ? csv_empty() : csv_count(r.line),
                            csv_text(r.description), csv_text(std::string(1, r.status)), csv_money(r.amount),
                            csv_date(r.month, r.day, r.year),
                            r.group_month > 0 ? csv_text(base::month_name(r.group_month)) : csv_empty(),
                            r.jobs < 0 ? csv_empty() : csv_count(r.jobs), csv_percent(r.share)}));
}

void write_header_row(JobStatusRun& s) {
    write_csv_row(s.run.channel, csv_line({{"row"},
                                           {"job number"},
                                           {"line"},
                                           {"description"},
                                           {"status"},
                                           {"bid amount"},
                                           {"bid date"},
                                           {"month"},
                                           {"jobs"},
                                           {"percent"}}));
}

// Whoever calls this must look at cancelled() afterwards, since the run can be cancelled while the
// page changes.
bool check(JobStatusRun& s) {
    return check_page(s.run, [&s] { write_heading(s); });
}

// Prints one line for each status that has jobs, with its share of the whole, and closes them with
// a rule. The month and the year go through the same code and differ in their figures, label and
// ending.
void write_breakdown(JobStatusRun& s, Scope scope) {
    ReportRun& run = s.run;
    ReportChannel& ch = run.channel;
    // Room for one line per tagged status and two more, so three tagged statuses reserve five
    // lines.
    const int reserve = s.tagged_count + 2;
    if (scope == Scope::kReport && s.cancelled()) {
        return;
    }
    // A month breakdown of a run cancelled already is written without the check.
    if (!s.cancelled()) {
        // The reserve is added only for the check, so that a breakdown that does not fit moves to
        // a new page as a whole.
        run.lines += reserve;
        check(s);
        if (s.cancelled()) {
            return;
        }
        // After a page change the heading has set run.lines to 8 or 9, and there is nothing to
        // take back. Without one the sum is above 10, as the heading leaves at least 8 and one
        // tagged status reserves 3, so the reserve comes off again.
        if (run.lines > 10) {
            run.lines -= reserve;
        }
    }
    StatusCounts& counts = scope == Scope::kMonth ? s.group : s.report;
    const Money whole = scope == Scope::kMonth ? s.group_total : s.grand_total;
    const std::string label_start = scope == Scope::kMonth ? "Subtotal of " : "Grand Total of ";
    begin_emphasis(run);
    for (std::size_t i = 0; i < kReportStatuses.size(); ++i) {
        if (counts.counts[i] <= 0) {
            continue;
        }
        // The share has two decimals, with halves rounded away from zero: 250.00 of 1,000.00 gives
        // 25.00.
        const Money share = percentage_of(counts.totals[i], whole, 2, HalfRounding::kAwayFromZero);
        const std::string label = label_start + kReportStatuses[i] + " Jobs";
        write_line(ch, base::print_using(kBreakdownLine, {label, counts.counts[i], counts.totals[i], share}));
        if (writes_csv(ch)) {
            write_row(s, {.row = scope == Scope::kMonth ? "month breakdown" : "year breakdown",
                          .description = label,
                          .status = kReportStatuses[i],
                          .amount = counts.totals[i],
                          .group_month = scope == Scope::kMonth ? s.group_month : 0,
                          .jobs = counts.counts[i],
                          .share = share});
        }
        ++run.lines;
        // The month's figures are cleared once printed, ready for the next month. The year's are
        // printed a single time and stay.
        if (scope == Scope::kMonth) {
            counts.counts[i] = 0;
            counts.totals[i] = Money{};
        }
    }
    end_emphasis(run);
    if (scope == Scope::kMonth) {
        // On the screen the closing rule is left out while the page has no body line, that is
        // while run.lines is still 9.
        if (run.lines > kFirstBodyLine || s.to_paper()) {
            write_blanks(ch, kRuleIndent);
            write_line(ch, rule(kThin, kRuleLength) + "  100.00%");
            ++run.lines;
        }
    } else {
        write_blanks(ch, kRuleIndent);
        write_line(ch, rule(kThin, kRuleLength));
        end_line(ch);
        run.lines += 3;
    }
}

// Closes the open month: breakdown first, then the subtotal. The order matters, because the
// breakdown takes its shares from group_total, which is cleared at the end.
void end_group(JobStatusRun& s) {
    ReportRun& run = s.run;
    ReportChannel& ch = run.channel;
    write_breakdown(s, Scope::kMonth);
    if (s.cancelled()) {
        return;
    }
    end_line(ch);
    ++run.lines;
    // The subtotal may move to a new page by itself, apart from the breakdown above it.
    check(s);
    if (s.cancelled()) {
        return;
    }
    begin_emphasis(run);
    write_text(ch, base::print_using(s.group_jobs == 1 ? kSubtotalOne : kSubtotalMany,
                                     {padded_text(base::month_name(s.group_month), kMonthNameWidth),
                                      s.group_jobs, s.group_total}));
    if (writes_csv(ch)) {
        write_row(s, {.row = "month subtotal",
                      .amount = s.group_total,
                      .group_month = s.group_month,
                      .jobs = s.group_jobs});
    }
    if (!s.to_paper()) {
        // The reversed bar runs to the end of the line; the screen wraps
        // after column 80 by itself.
        write_blanks(ch, kScreenWidth - ch.column);
    }
    end_emphasis(run);
    write_blanks(ch, kRuleIndent);
    write_line(ch, rule(kThin, kRuleLength));
    end_line(ch);
    run.lines += 3;
    // Cleared only after the printed line and the CSV row have used them. A group_month of 0 marks
    // that no group is open; process_line then sets the new month.
    s.group_jobs = 0;
    s.group_total = Money{};
    s.group_month = 0;
    check(s);
}

void process_line(JobStatusRun& s, const JobRecord& r) {
    ReportRun& run = s.run;
    ReportChannel& ch = run.channel;
    const std::string_view code = std::string_view(r.code).substr(0, kJobCodeSize);
    const bool main_line = line_number(r) == 0;
    const int slot = status_slot(r.status);
    if (!main_line) {
        // An untagged job does not change current_job, so its continuation lines fail this
        // comparison and are dropped with it. Before the first listed job current_job is empty and
        // matches nothing.
        if (code.compare(0, 6, s.current_job) != 0) {
            return;
        }
    } else {
        // The test of slot comes first because an unknown status letter gives -1, which must not
        // be used as an index. Such a job is never listed.
        const bool selected = slot >= 0 && s.options.tagged[static_cast<std::size_t>(slot)];
        // The month number alone separates the groups, since the walk stays within one fiscal year
        // and no month comes twice. This stands before the test for a tagged status, so a month
        // whose jobs are all untagged still gets a subtotal, of 0 jobs.
        if (r.month != s.group_month) {
            if (s.group_month != 0) {
                end_group(s);
            }
            if (s.cancelled()) {
                return;
            }
            s.group_month = r.month;
        }
        if (!selected) {
            return;
        }
        if (run.lines > kFirstBodyLine) {
            end_line(ch);
        }
    }
    s.number.clear();
    if (main_line) {
        append_safe_report_text(s.number, code.substr(0, 6));
    } else {
        // Six blanks take the place of the number, so the description of a continuation line stays
        // in its column.
        s.number.assign(6, ' ');
    }
    s.description.clear();
    append_safe_report_text(s.description, r.description);
    start_line(s.line, ch);
    // A continuation line with a blank status is plain further text and is printed without amount
    // or date.
    if (!main_line && r.status == ' ') {
        base::append_using(s.line.text, kContinuationLine, {s.number, s.description});
    } else if (r.month > 0) {
        base::append_using(s.line.text, kDatedLine, {s.number, s.description, r.bid, r.month, r.day, r.year});
    } else {
        base::append_using(s.line.text, kUndatedLine, {s.number, s.description, r.bid});
    }
    // With a single tagged status the selection line in the heading already names it, so the
    // letter is printed only when there are more.
    if (s.tagged_count > 1) {
        move_to_column(s.line, kStatusColumn);
        append_safe_report_text(s.line.text, std::string_view(&r.status, 1));
    }
    end_line(s.line);
    send_line(ch, s.line);
    if (writes_csv(ch)) {
        write_row(s, {.row = "line",
                      .job = std::string(code.substr(0, 6)),
                      .line = line_number(r),
                      .description = r.description,
                      .status = r.status,
                      .amount = r.bid,
                      .month = r.month,
                      .day = r.day,
                      .year = r.year});
    }
    ++run.lines;
    s.grand_total.raw += r.bid.raw;
    s.group_total.raw += r.bid.raw;
    if (slot >= 0 && r.status != 'L') {
        const auto i = static_cast<std::size_t>(slot);
        s.group.totals[i].raw += r.bid.raw;
        s.report.totals[i].raw += r.bid.raw;
    }
    if (main_line) {
        // The slot needs no test here, because a main line gets this far only when its status is
        // tagged.
        const auto i = static_cast<std::size_t>(slot);
        ++s.group_jobs;
        ++s.report_jobs;
        ++s.group.counts[i];
        ++s.report.counts[i];
        s.current_job = s.number;
    }
}

// Reads up to n digits from position at; a character that is no digit gives -1. A key that ends
// early gives the digits it has, and 0 when there are none.
int digits_at(const std::string& key, std::size_t at, std::size_t n) {
    int value = 0;
    for (std::size_t i = at; i < at + n && i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') {
            return -1;
        }
        value = value * 10 + (key[i] - '0');
    }
    return value;
}

// The job of the JobDate.KTB key lies in the fiscal year.
bool in_fiscal_year(const std::string& date_key, int fiscal_year) {
    const int year = digits_at(date_key, 0, 4);
    const int month = digits_at(date_key, 4, 2);
    // The range of the month is tested first, which keeps the -1 and 0 of digits_at away from
    // calendar_year_in. For a key that begins with "20240315" the year is 2024 and the month 3,
    // and the job belongs if month 3 of the fiscal year falls in 2024.
    return month >= 1 && month <= 12 && year == calendar_year_in(fiscal_year, month);
}

// Lists the jobs: one walk of JobDate.KTB from the first day of the fiscal
// year, each job's lines read on through JobNdx.KTB.
void walk_jobs(JobStatusRun& s) {
    const int first = program_config.first_month;
    char start[16];
    // Calendar year 2024 with first month 7 gives "20240701". The walk starts at or after this
    // key, so no job needs to have that very date.
    std::snprintf(start, sizeof start, "%d%02d01", calendar_year_in(s.options.fiscal_year, first), first);
    std::string key = start;
    std::string record(kJobRecordSize, ' ');
    JobRecord line;
    // Reused for every job.
    std::string code;
    std::string found;
    std::string line_key;
    std::string next(kJobRecordSize, ' ');
    Status rc = step_walk(Walk::kJobDates, LineStep::kAtOrAfter, key, record);
    // Keys come in date order, so the first one outside the fiscal year ends the list.
    while (rc == Status::kOk && in_fiscal_year(key, s.options.fiscal_year)) {
        // The first eight characters of the key are the date, and the job code follows them.
        code.assign(key, 8, kJobCodeSize);
        // A dated line 0 is keyed by its code too: not found is a damaged book.
        if (const Status found_rc = find_line_key(KeyLookup::kEqual, code, found); found_rc != Status::kOk) {
            note_walk_end(s.run, found_rc == Status::kNotFound ? Status::kNoCurrentRecord : found_rc);
            return;
        }
        // The main line comes from the date walk's own record; find_line_key only sets the place
        // in the code index from which the continuation lines are read.
        decode_job(record, line);
        for (;;) {
            // Polled before each line, untagged ones included, so a long stretch without output
            // can be cancelled too.
            poll_cancel(s.run.channel);
            process_line(s, line);
            if (!s.cancelled()) {
                check(s);
            }
            if (s.cancelled()) {
                return;
            }
            if (const Status line_rc = step_walk(Walk::kJobCodes, LineStep::kNext, line_key, next);
                line_rc != Status::kOk) {
                // The end of the code index ends only this job's lines. The walk by date goes on,
                // since the job with the last code need not have the last date.
                note_walk_end(s.run, line_rc);
                break;
            }
            // The last character of the code is the line's, so '0' means that the next job has
            // begun. That record is not used here; its job is listed when the date walk comes to
            // it.
            if (line_key[kJobCodeSize - 1] == '0') {
                break;
            }
            decode_job(next, line);
        }
        rc = step_walk(Walk::kJobDates, LineStep::kNext, key, record);
    }
    // The loop also ends with kOk, when the next job lies past the fiscal year; any other status
    // here is the one that stopped the date walk.
    note_walk_end(s.run, rc);
}

}  // namespace

std::string selection_text(const std::array<bool, 5>& tagged) {
    if (std::all_of(tagged.begin(), tagged.end(), [](bool t) { return t; })) {
        return "All jobs";
    }
    // The letters come in report order whatever the order of tagging: P and Y tagged give "Jobs
    // with status P Y", and none tagged leaves the bare words.
    std::string text = "Jobs with status";
    for (std::size_t i = 0; i < kReportStatuses.size(); ++i) {
        if (tagged[i]) {
            text += ' ';
            text += kReportStatuses[i];
        }
    }
    return text;
}

ReportOutcome write_job_status_report(const ReportSetting& setting, const JobStatusOptions& options) {
    JobStatusRun s;
    ReportOutcome outcome;
    // A run that did not start returns here, before any heading or row, with the outcome that
    // start_report_run filled in.
    if (!start_report_run(setting, kJobStatusTitle, kNarrowColumns, s.run, outcome)) {
        return outcome;
    }
    s.options = options;
    s.tagged_count = static_cast<int>(std::count(options.tagged.begin(), options.tagged.end(), true));
    s.selection = selection_text(options.tagged);
    // The budget, the tagged count and the selection text must be set before the heading and the
    // walk, which use them.
    s.run.line_budget = s.to_paper() ? configured_lines_per_page() : kJobStatusScreenLines;
    write_header_row(s);
    write_heading(s);
    walk_jobs(s);
    // Closes the last month of the walk. When no job of the year was found no month is open, and
    // there is no subtotal.
    if (s.group_month != 0) {
        end_group(s);
    }
    write_breakdown(s, Scope::kReport);
    ReportChannel& ch = s.run.channel;
    if (s.to_paper()) {
        end_line(ch);
    }
    // The opening words of the last line come from the state of the run, so they are fetched only
    // after the walk and the breakdown are done.
    const std::string end_text = emphasised_end_text(s.run);
    write_text(ch, base::print_using(s.report_jobs == 1 ? kFinalOne : kFinalMany,
                                     {end_text, s.report_jobs, s.grand_total}));
    if (writes_csv(ch)) {
        write_row(s, {.row = "total", .amount = s.grand_total, .jobs = s.report_jobs});
    }
    move_to_column(ch, 47);
    write_line(ch, rule(kDouble, kRuleLength));
    form_feed(ch);
    return finish_report_run(s.run);
}

}  // namespace reporting
