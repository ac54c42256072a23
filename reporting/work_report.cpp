/*
 * Prints the jobs a report type takes as wide columns of money and passes the same figures on as
 * CSV rows. write_work_report fills one WorkRun and hands it to each stage in turn: CSV names,
 * first heading, walk, closing totals. walk_jobs steps through the job file and tests lines with
 * takes_line; on a match write_job_block carries on with the same key and record to the end of
 * that job. The sums build up in WorkRun as figures are printed, so write_end has to come after
 * the walk.
 */
#include "reporting/work_report.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "base/text.h"
#include "data/config.h"
#include "data/csv.h"
#include "data/job_keys.h"
#include "data/job_record.h"
#include "data/job_store.h"

namespace reporting {

using data::active_font;
using data::calendar_year_of;
using data::csv_count;
using data::csv_empty;
using data::csv_line;
using data::csv_money;
using data::csv_percent;
using data::csv_text;
using data::CsvField;
using data::decode_job;
using data::effective_pitch;
using data::job_code_of;
using data::JobRecord;
using data::kJobRecordSize;
using data::line_number;
using data::LineStep;
using data::program_config;
using data::step_walk;
using data::Walk;

namespace {

using base::Money;
using base::operator""_cp;
using base::Status;

constexpr int kMoneyColumns = 7;
// Equals column_of(8) = 55 + 22 x 7, the place after the seven money columns; it has to move with
// column_of.
constexpr int kStatusColumn = 209;  // col(8)
constexpr int kDescriptionColumn = 9;
constexpr int kDateEnd = 79;  // the title and its blanks fill 79 columns
constexpr int kPageColumn = 82;
constexpr int kHeadingLines = 9;
constexpr int kBudgetReduction = 5;
constexpr int kRuleLength = 207;
// As wide as a group amount: 13 for the figure, a blank and 6 for the share. The last column's
// underline thus ends at 187 + 20 - 1 = 206.
constexpr int kUnderlineRun = 20;
const base::FormatMask kAmount = base::read_mask("##,###,###.##");
constexpr std::string_view kGroupAmount = "##,###,###.## (###%)";
constexpr std::string_view kFinalMany = "& #,###,### jobs listed";
constexpr std::string_view kFinalOne = "&  # job listed";
constexpr std::string_view kPageMask = "Page ###";

// col(k) for k = 1 to 8.
constexpr int column_of(int k) { return 55 + 22 * (k - 1); }

using Figures = std::array<Money, kMoneyColumns>;

// This order is shared by everything indexed by column: the headings, the totals and groups, and
// the names in write_header_row. A figure moved here has to move there too, or amounts land under
// the wrong heading.
Figures figures_of(const JobRecord& r) {
    return {r.bid, r.estimated_cost, r.billed, r.costs, r.payments, r.cost_to_complete, r.gross_profit};
}

// A heading line: texts at their columns.
struct HeadingText {
    int column;
    std::string_view text;
};

// The state of one run, passed by reference through the stages. totals and groups take the same
// additions, so in each column the two groups add up to the total, which the shares rely on.
struct WorkRun {
    ReportRun run;
    WorkReportOptions options;
    std::string title;
    WorkSelection selection;
    Figures totals{};
    std::array<Figures, 2> groups{};  // 0: not "C", 1: "C"
    // Counts job blocks, not printed lines.
    std::int32_t listed = 0;
    ReportLine line;  // reused for every line

    bool combined() const { return selection.status_set.size() > 1; }
};

void write_texts(ReportChannel& ch, std::initializer_list<HeadingText> texts) {
    for (const HeadingText& t : texts) {
        move_to_column(ch, t.column);
        write_text(ch, t.text);
    }
}

// Starts a page but leaves the form feed to the caller, so the first heading can follow the start
// of the run directly. The line count is set, not added to, so the budget begins afresh on each
// page.
void write_heading(WorkRun& w) {
    ReportRun& run = w.run;
    ReportChannel& ch = run.channel;
    ++run.page;
    send_code(ch, run.printer.init_codes);
    send_code(ch, run.font.select_codes);
    send_code(ch, run.printer.emphasis_on);
    send_code(ch, run.printer.subtitle_on);
    if (run.page == 1) {
        end_line(ch);
    }
    write_text(ch, w.title);
    // Pads so that the date starts in column 80. The longest title, the combined one with
    // two-digit months, has 68 characters and gets 11 blanks.
    write_blanks(ch, kDateEnd - static_cast<int>(w.title.size()));
    write_line(ch, run.date_text);
    write_text(ch, run.owner_name);
    move_to_column(ch, kPageColumn);
    write_line(ch, base::print_using(kPageMask, {run.page}));
    send_code(ch, run.printer.subtitle_off);
    end_line(ch);
    write_texts(ch, {{column_of(1), "Contract Price"},
                     {column_of(2), "Original Total"},
                     {column_of(3), "Total Amount"},
                     {column_of(6), "Current Estimated"},
                     {column_of(7), "Estimated"}});
    end_line(ch);
    write_texts(ch, {{1, "Contract Number, Description,"},
                     {column_of(1), "Including"},
                     {column_of(2), "Estimated Direct"},
                     {column_of(3), "Billed to Date"},
                     {column_of(4), "Total Direct"},
                     {column_of(5), "Payments"},
                     {column_of(6), "Remaining Direct"},
                     {column_of(7), "Gross Profit"}});
    end_line(ch);
    write_texts(ch, {{1, "and Location"},
                     {column_of(1), "Approved"},
                     {column_of(2), "Cost Including"},
                     {column_of(3), "Including"},
                     {column_of(4), "Costs to Date"},
                     {column_of(5), "Received to Date"},
                     {column_of(6), "Costs To"},
                     {column_of(7), "at Time"}});
    end_line(ch);
    write_texts(ch, {{column_of(1), "Change Orders"},
                     {column_of(2), "Cost of Change"},
                     {column_of(3), "Holdbacks"},
                     {column_of(6), "Complete"},
                     {column_of(7), "of Bid"}});
    // Switched on before this line ends so that the whole next line, the last of the heading, is
    // underlined; the blanks written at column 187 carry the underline across the last column.
    send_code(ch, run.printer.underline_on);
    end_line(ch);
    write_texts(ch, {{column_of(2), "Orders"}});
    move_to_column(ch, column_of(7));
    write_blanks(ch, kUnderlineRun);
    send_code(ch, run.printer.underline_off);
    send_code(ch, run.printer.emphasis_off);
    end_line(ch);
    run.lines = kHeadingLines;
}

// A CSV row: what it is, the line's fields or a group's name, the seven
// figures (a cell the report leaves blank is empty), their shares of the
// column totals and the jobs counted.
struct WorkRow {
    std::string_view row;
    std::string job{};
    int line = -1;
    std::string description{};
    char status = ' ';
    Figures figures{};
    bool blank_unless_positive = false;
    std::optional<Figures> shares{};
    std::int32_t jobs = -1;
};

// Cells follow the order of write_header_row: 5 for the line, 7 figures, 7 shares and the count,
// 20 in all. A negative line or jobs value means not given and leaves the cell empty. Group and
// total rows keep blank_unless_positive off, so their zeros are written.
void write_row(ReportChannel& ch, const WorkRow& r) {
    std::vector<CsvField> fields = {csv_text(r.row), csv_text(r.job),
                                    r.line < 0 ? csv_empty() : csv_count(r.line), csv_text(r.description),
                                    csv_text(std::string(1, r.status))};
    for (const Money m : r.figures) {
        fields.push_back(r.blank_unless_positive && m.raw <= 0 ? csv_empty() : csv_money(m));
    }
    for (std::size_t i = 0; i < kMoneyColumns; ++i) {
        fields.push_back(r.shares ? csv_percent((*r.shares)[i]) : csv_empty());
    }
    fields.push_back(r.jobs < 0 ? csv_empty() : csv_count(r.jobs));
    write_csv_row(ch, csv_line(fields));
}

void write_header_row(ReportChannel& ch) {
    std::vector<CsvField> fields = {{"row"}, {"job number"}, {"line"}, {"description"}, {"status"}};
    constexpr std::string_view kNames[kMoneyColumns] = {"contract price",
                                                        "original estimated cost",
                                                        "billed to date",
                                                        "costs to date",
                                                        "payments received to date",
                                                        "estimated cost to complete",
                                                        "estimated gross profit at time of bid"};
    for (const std::string_view name : kNames) {
        fields.push_back({std::string(name)});
    }
    for (const std::string_view name : kNames) {
        fields.push_back({std::string(name) + " share percent"});
    }
    fields.push_back({"jobs listed"});
    write_csv_row(ch, csv_line(fields));
}

// Writes the job block from its first line on; leaves the walk on the next
// job's line 0, or with the status that ended it.
Status write_job_block(WorkRun& w, JobRecord& r, std::string& key, std::string& record) {
    ReportChannel& ch = w.run.channel;
    ReportLine& line = w.line;
    for (;;) {
        start_line(line, ch);
        if (line_number(r) == 0) {
            append_safe_report_text(line.text, std::string_view(r.code).substr(0, 6));
        }
        move_to_column(line, kDescriptionColumn);
        append_safe_report_text(line.text, r.description);
        // Each line goes to the group of its own status, whatever the block's first line has.
        Figures& group = w.groups[r.status == 'C' ? 1 : 0];
        const Figures figures = figures_of(r);
        for (int k = 1; k <= kMoneyColumns; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            // A zero or negative figure is left blank and kept out of the sums, so the totals add
            // up what is printed: 500.00, -20.00 and 100.00 in a column give 600.00.
            if (figures[i].raw > 0) {
                move_to_column(line, column_of(k));
                base::append_using(line.text, kAmount, {figures[i]});
                w.totals[i].raw += figures[i].raw;
                group[i].raw += figures[i].raw;
            }
        }
        if (w.combined()) {
            move_to_column(line, kStatusColumn);
            append_safe_report_text(line.text, std::string_view(&r.status, 1));
        }
        end_line(line);
        send_line(ch, line);
        ++w.run.lines;
        if (writes_csv(ch)) {
            write_row(ch, {.row = "line",
                           .job = job_code_of(r).substr(0, 6),
                           .line = line_number(r),
                           .description = r.description,
                           .status = r.status,
                           .figures = figures,
                           .blank_unless_positive = true});
        }
        // The line has to be printed, added and written as CSV before this step and the decode
        // below replace record and r. Continuation lines are not put to takes_line again: the
        // block ends at a line number of 0 or a step that is not kOk.
        const Status rc = step_walk(Walk::kJobCodes, LineStep::kNext, key, record);
        if (rc != Status::kOk) {
            return rc;
        }
        decode_job(record, r);
        if (line_number(r) == 0) {
            return rc;
        }
    }
}

// A refused line moves the walk on by one line, while a taken one lets write_job_block move it
// past the rest of the job. Either way r holds the current line at the top of the loop.
void walk_jobs(WorkRun& w) {
    ReportChannel& ch = w.run.channel;
    std::string key;
    // Blank and of full length because it is decoded below before rc is tested; if the first step
    // fails, the loop does not run.
    std::string record(kJobRecordSize, ' ');
    Status rc = step_walk(Walk::kJobCodes, LineStep::kFirst, key, record);
    JobRecord r;
    decode_job(record, r);
    while (rc == Status::kOk) {
        // Asked once a turn, before a whole block or a refused line; a block begun after it is
        // finished before the loop can break.
        poll_cancel(ch);
        if (takes_line(w.selection, r)) {
            rc = write_job_block(w, r, key, record);
            ++w.listed;
            end_line(ch);
            ++w.run.lines;
        } else {
            rc = step_walk(Walk::kJobCodes, LineStep::kNext, key, record);
            if (rc == Status::kOk) {
                decode_job(record, r);
            }
        }
        // Tested between blocks, so a job is not split over two pages and a long one may run past
        // the budget. With 66 configured lines the budget is 61: a count of 61 stays on the page,
        // 62 starts a new one, even if just the totals are left to print.
        if (w.run.lines > w.run.line_budget) {
            form_feed(ch);
            write_heading(w);
        }
        if (ch.cancelled) {
            break;
        }
    }
    note_walk_end(w.run, rc);
}

// G x 100 / T, rounded to a whole number with halves to the even neighbour.
Money share_of(Money group, Money total) { return percentage_of(group, total, 0, HalfRounding::kToEven); }

// The leader dots are cut off the label for the CSV description. Both labels are 51 characters
// long (16 + 35 and 14 + 37), which ends them short of column 55, where the first amount starts.
void write_group_row(WorkRun& w, std::string_view label, std::size_t g) {
    ReportChannel& ch = w.run.channel;
    write_text(ch, label);
    Figures shares{};
    for (int k = 1; k <= kMoneyColumns; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // Rounding halves to even keeps a pair of shares at 100: 125.00 and 875.00 of 1,000.00 are
        // 12.5 and 87.5 and show as 12% and 88%, where rounding both up would give 101.
        shares[i] = share_of(w.groups[g][i], w.totals[i]);
        move_to_column(ch, column_of(k));
        write_text(ch, base::print_using(kGroupAmount, {w.groups[g][i], shares[i]}));
    }
    end_line(ch);
    write_row(ch, {.row = "group",
                   .description = std::string(label.substr(0, label.find('.'))),
                   .status = g == 1 ? 'C' : 'Y',
                   .figures = w.groups[g],
                   .shares = shares});
}

// Prints the sums as walk_jobs left them; after a cancelled walk they cover the jobs printed so
// far.
void write_end(WorkRun& w) {
    ReportRun& run = w.run;
    ReportChannel& ch = run.channel;
    const std::string end_text = end_line_text(ch, true);
    end_line(ch);
    const std::string emphasis_on = base::trim_field(run.printer.emphasis_on);
    const std::string text = emphasis_on + end_text + base::trim_field(run.printer.emphasis_off);
    if (w.combined()) {
        const std::string thin_rule(static_cast<std::size_t>(kRuleLength), "─"_cp[0]);
        end_line(ch);
        write_line(ch, thin_rule);
        write_group_row(w, "Work In Progress" + std::string(35, '.'), 0);
        write_group_row(w, "Work Completed" + std::string(37, '.'), 1);
        write_line(ch, thin_rule);
        end_line(ch);
        // Two blank lines, two rules and two group rows.
        run.lines += 6;
    }
    // The end text goes out as text: the printable characters of its
    // control strings count in the column, and the moves to the totals
    // allow for EmphasisOn's.
    write_text(ch, base::print_using(w.listed == 1 ? kFinalOne : kFinalMany, {text, w.listed}));
    for (int k = 1; k <= kMoneyColumns; ++k) {
        move_to_column(ch, column_of(k) + static_cast<int>(emphasis_on.size()));
        write_text(ch, base::print_using(kAmount.text, {w.totals[static_cast<std::size_t>(k - 1)]}));
    }
    write_row(ch, {.row = "total", .figures = w.totals, .jobs = w.listed});
    send_code(ch, run.printer.init_codes);
    form_feed(ch);
}

}  // namespace

std::string work_report_title(WorkReportType type) {
    switch (type) {
        case WorkReportType::kOnHand:
            return "Work In Progress Report";
        case WorkReportType::kCompleted:
            return "Work Completed Report";
        case WorkReportType::kCombined:
            return "Work Completed & In Progress Report";
    }
    return {};
}

bool asks_fiscal_year(WorkReportType type) { return type != WorkReportType::kOnHand; }

std::string work_report_page_title(const WorkReportOptions& options) {
    return work_report_title(options.type) + work_fiscal_year_text(options);
}

// The closing month is where the next fiscal year starts and is not part of this one: for "(7/1993
// to 7/1994)" takes_line stops after 6/1994.
std::string work_fiscal_year_text(const WorkReportOptions& options) {
    if (!asks_fiscal_year(options.type)) {
        return {};
    }
    int fiscal_year = options.fiscal_year;
    int month = program_config.first_month;
    const int first_year = calendar_year_of(fiscal_year, month);
    const std::string m = std::to_string(month);
    return " for FY " + std::to_string(options.fiscal_year) + " (" + m + "/" + std::to_string(first_year) +
           " to " + m + "/" + std::to_string(first_year + 1) + ")";
}

WorkSelection work_selection(const WorkReportOptions& options) {
    WorkSelection selection{.status_set = options.type == WorkReportType::kOnHand      ? "Y"
                                          : options.type == WorkReportType::kCompleted ? "C"
                                                                                       : "YC",
                            .first_month = program_config.first_month};
    int fiscal_year = options.fiscal_year;
    int month = selection.first_month;
    // 0 has no effect for kOnHand, since takes_line passes a "Y" line on its status alone.
    selection.first_year = asks_fiscal_year(options.type) ? calendar_year_of(fiscal_year, month) : 0;
    return selection;
}

// The year runs from first_month of first_year to the month before it a year later. With 7 and
// 1993, 7/1993 and 6/1994 are in, 6/1993 and 7/1994 are out. With first_month 1 the second half
// matches no real month, which leaves the calendar year first_year.
bool takes_line(const WorkSelection& selection, const JobRecord& line) {
    if (line.status == ' ' || selection.status_set.find(line.status) == std::string::npos) {
        return false;
    }
    const bool in_year = (line.month >= selection.first_month && line.year == selection.first_year) ||
                         (line.month < selection.first_month && line.year == selection.first_year + 1);
    return line.status == 'Y' || in_year;
}

int wide_report_pitch() { return effective_pitch(active_font, program_config.wide_font.size); }

// The short title goes to start_report_run, the one with the fiscal year to the page headings. If
// the start fails, its outcome is returned and no stage runs.
ReportOutcome write_work_report(const ReportSetting& setting, const WorkReportOptions& options) {
    WorkRun w;
    ReportOutcome outcome;
    if (!start_report_run(setting, work_report_title(options.type), kWorkReportColumns, w.run, outcome)) {
        return outcome;
    }
    w.options = options;
    w.title = work_report_page_title(options);
    w.selection = work_selection(options);
    w.run.line_budget = configured_lines_per_page() - kBudgetReduction;
    write_header_row(w.run.channel);
    write_heading(w);
    walk_jobs(w);
    write_end(w);
    return finish_report_run(w.run);
}

}  // namespace reporting
