/*
 * Prints a fiscal year as a boxed table with a row for each month, then a row of total amounts and
 * a row of job counts. The report run is started first and supplies the channel, the date text and
 * the place where read failures collect. Each month is read, written and then added to the running
 * sums, from which the closing rows are made. The same figures also go out as CSV rows when the
 * channel writes CSV. Box lines, masks and highlight columns are laid out by hand to fit one
 * another, so a change to one column's width touches them all.
 */
#include "reporting/bid_sheet_report.h"

#include <string>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "base/month_name.h"
#include "data/config.h"
#include "data/csv.h"
#include "reporting/history_reports.h"

namespace reporting {

using data::csv_count;
using data::csv_line;
using data::csv_money;
using data::csv_month;
using data::program_config;

namespace {

using base::operator""_cp;

constexpr int kMonthsPerScreen = 6;
// The left border, then twelve characters for the name, put this bar in line with the double bar
// of the box lines.
constexpr int kMonthBar = 14;  // the column of the bar after the month name

// The date stands in columns 71 to 80.
const std::string kTitleMask = std::string(kBidSheetTitle) + " for FY ####" + std::string(30, ' ') + "&";

constexpr std::string_view kTop =
    "╔════════════╦════════════╤════════════╤════════════╤════════════╤════════════╗"_cp;
constexpr std::string_view kColumnTitles =
    "║ Month of.. ║  All Jobs  │  Completed │ Total 'Yes'│ Total 'No' │ Total Pend ║"_cp;
constexpr std::string_view kUnderTitles =
    "╠════════════╬════════════╪════════════╪════════════╪════════════╪════════════╣"_cp;
constexpr std::string_view kAfterMonth =
    "╟────────────╫────────────┼────────────┼────────────┼────────────┼────────────╢"_cp;
constexpr std::string_view kGrandTotal =
    "║GRAND TOTAL ║####,###,###│####,###,###│####,###,###│####,###,###│####,###,###║"_cp;
constexpr std::string_view kCounts =
    "║       Jobs ║####,###,###│####,###,###│####,###,###│####,###,###│####,###,###║"_cp;
constexpr std::string_view kBottom =
    "╚════════════╩════════════╧════════════╧════════════╧════════════╧════════════╝"_cp;
// Twelve characters, the inner width of a column; amounts are shown without decimals.
constexpr std::string_view kAmount = "####,###,###";
constexpr std::string_view kBar = "║"_cp;
constexpr std::string_view kSeparator = "│"_cp;
constexpr std::string_view kRoundingNote = "Totals are rounded to the nearest dollar.";

// On the screen the column titles stand out: written over again in the
// heading colour where the title line put them, on row 6.
constexpr int kColumnTitlesRow = 6;
struct ColumnTitle {
    int column;
    std::string_view text;
};
// Columns count from 1 and must match kColumnTitles: its second bar is in column 14 and two blanks
// follow, so "All Jobs" starts in 17.
constexpr ColumnTitle kHighlightedTitles[] = {{3, "Month of.."},   {17, "All Jobs"},   {30, "Completed"},
                                              {42, "Total 'Yes'"}, {55, "Total 'No'"}, {68, "Total Pend"}};

void write_heading(ReportRun& run, const std::string& title_line) {
    write_owner_heading(run, title_line);
    write_line(run.channel, kTop);
    write_line(run.channel, kColumnTitles);
    write_line(run.channel, kUnderTitles);
    for (const ColumnTitle& title : kHighlightedTitles) {
        write_over_on_screen(run.channel, kColumnTitlesRow, title.column, title.text, run.colours.heading);
    }
}

}  // namespace

ReportOutcome write_bid_sheet_report(const ReportSetting& setting, const BidSheetOptions& options) {
    ReportRun run;
    ReportOutcome outcome;
    // On failure the outcome has been filled in by the start, and nothing has been written to the
    // channel here.
    if (!start_report_run(setting, kBidSheetTitle, kNarrowColumns, run, outcome)) {
        return outcome;
    }
    ReportChannel& ch = run.channel;
    const std::string title_line = base::print_using(kTitleMask, {options.fiscal_year, run.date_text});
    write_csv_row(ch, csv_line({{"row"},
                                {"month"},
                                {"all jobs"},
                                {"completed"},
                                {"total yes"},
                                {"total no"},
                                {"total pending"}}));
    write_heading(run, title_line);

    HistorySums sums;
    const int first = program_config.first_month;
    // The year of the first month holds until the months pass December; from then on it is worked
    // out again for the wrapped month.
    int year = calendar_year_in(options.fiscal_year, first);
    for (int t = 1; t <= 12; ++t) {
        poll_cancel(ch);
        // With a first month of 10, t = 4 gives 13, which becomes month 1. With a first month of 1
        // the wrap is never reached.
        int month = first + t - 1;
        if (month > 12) {
            month -= 12;
            year = calendar_year_in(options.fiscal_year, month);
        }
        HistorySums row;
        // A read failure is noted in the run and the loop goes on, so the table keeps its twelve
        // rows and finish_report_run gets to see the failure.
        add_history(row, month_history({.month = month, .year = year}, run.read_failure));
        write_text(ch, kBar);
        write_text(ch, " " + base::month_name(month));
        move_to_column(ch, kMonthBar);
        write_text(ch, kBar);
        // The order is that of the columns: all jobs, completed, yes, no, pending. The CSV row and
        // the printed row both take it from here.
        const base::Money amounts[] = {all_jobs_total(row), total_of(row, 'C'), total_of(row, 'Y'),
                                       total_of(row, 'N'), total_of(row, 'P')};
        // The test saves building the row for a channel that would not take it.
        if (writes_csv(ch)) {
            write_csv_row(ch, csv_line({{"month"},
                                        csv_month(month, year),
                                        csv_money(amounts[0]),
                                        csv_money(amounts[1]),
                                        csv_money(amounts[2]),
                                        csv_money(amounts[3]),
                                        csv_money(amounts[4])}));
        }
        for (std::size_t i = 0; i < std::size(amounts); ++i) {
            if (i > 0) {
                write_text(ch, kSeparator);
            }
            write_text(ch, base::print_using(kAmount, {amounts[i]}));
        }
        write_line(ch, kBar);
        write_line(ch, kAfterMonth);
        // The sums take the exact amounts, not the printed ones. Two months of 10.40 print as 10
        // each, yet their total of 20.80 prints as 21.
        sums = add_sums(sums, row);
        // Without printer codes the table is split into two halves of six months, the second under
        // a heading of its own; with them the twelve months run on.
        if (t == kMonthsPerScreen && !sends_printer_codes(ch)) {
            end_page(ch);
            write_heading(run, title_line);
        }
        // Checked after the row and the page end, so a cancelled run still leaves a complete row.
        // The closing rows below then work on the months added so far.
        if (ch.cancelled) {
            break;
        }
    }
    // The empty second field stands for the month, which keeps the figures under the same CSV
    // columns as in the month rows.
    write_csv_row(ch, csv_line({{"grand total"},
                                {},
                                csv_money(all_jobs_total(sums)),
                                csv_money(total_of(sums, 'C')),
                                csv_money(total_of(sums, 'Y')),
                                csv_money(total_of(sums, 'N')),
                                csv_money(total_of(sums, 'P'))}));
    // Counts here share the columns that hold amounts in the other rows; the first field is what
    // tells a reader of the CSV which they are.
    write_csv_row(ch, csv_line({{"jobs"},
                                {},
                                csv_count(job_count(sums)),
                                csv_count(count_of(sums, 'C')),
                                csv_count(count_of(sums, 'Y')),
                                csv_count(count_of(sums, 'N')),
                                csv_count(count_of(sums, 'P'))}));
    write_line(ch,
               base::print_using(kGrandTotal, {all_jobs_total(sums), total_of(sums, 'C'), total_of(sums, 'Y'),
                                               total_of(sums, 'N'), total_of(sums, 'P')}));
    write_line(ch, base::print_using(kCounts, {job_count(sums), count_of(sums, 'C'), count_of(sums, 'Y'),
                                               count_of(sums, 'N'), count_of(sums, 'P')}));
    write_line(ch, kBottom);
    // The note explains why the printed months need not add up to the printed total; it goes only
    // to a channel that takes printer codes.
    if (sends_printer_codes(ch)) {
        end_line(ch);
        write_line(ch, kRoundingNote);
        end_line(ch);
    }
    write_end_line(ch, run.printer, run.colours.heading);
    return finish_report_run(run);
}

}  // namespace reporting
