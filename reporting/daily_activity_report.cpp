/*
 * Writes up to three boxed blocks of job figures: the carried-over months, the current month, and
 * the year to date as the sum of the two. proposed_carry_over_period works out the period from the
 * fiscal year's first month to last month, and write_daily_activity_report takes a period of that
 * kind from its caller. The blocks go through write_block, which also writes the CSV row. In the
 * first month of the fiscal year nothing is carried over, so the first block is left out and the
 * year to date equals the current month.
 */
#include "reporting/daily_activity_report.h"

#include <string>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "data/config.h"
#include "data/csv.h"
#include "data/job_keys.h"

namespace reporting {

using data::csv_count;
using data::csv_line;
using data::csv_money;
using data::csv_month;
using data::csv_text;
using data::program_config;

namespace {

using base::operator""_cp;

// The date stands in columns 71 to 80.
const std::string kTitleMask = std::string(kDailyActivityTitle) + std::string(49, ' ') + "&";

constexpr std::string_view kTop =
    "╔══════════════════════════════════════════════════════════════════════╗"_cp;
constexpr std::string_view kCarryOverTitle =
    "║ Carry-over period ── From ##/#### to ##/####                         ║"_cp;
constexpr std::string_view kCurrentTitle =
    "║ Current period ── ##/####                                            ║"_cp;
constexpr std::string_view kYearToDateTitle =
    "║ Year-to-date Results                                                 ║"_cp;
constexpr std::string_view kUnderTitle =
    "╠══════════╤══════════════╤══════════════╤══════════════╤══════════════╣"_cp;
constexpr std::string_view kHeadings1 =
    "║ Total    │  Total Jobs  │  Total Bids  │  Total Bids  │  Total Bids  ║"_cp;
// Differs from kHeadings2 only in the blank instead of a slash between "Accepted" and "Yes".
constexpr std::string_view kCarryOverHeadings2 =
    "║ Jobs Bid │  Completed   │ Accepted Yes │  Rejected/No │   Pending    ║"_cp;
constexpr std::string_view kHeadings2 =
    "║ Jobs Bid │  Completed   │ Accepted/Yes │  Rejected/No │   Pending    ║"_cp;
constexpr std::string_view kRule =
    "╟──────────┼──────────────┼──────────────┼──────────────┼──────────────╢"_cp;
// The first field takes the number of jobs, the other four take amounts without decimals.
constexpr std::string_view kFigures =
    "║#,###,### │#,###,###,### │#,###,###,### │#,###,###,### │#,###,###,### ║"_cp;
constexpr std::string_view kBottom =
    "╚══════════╧══════════════╧══════════════╧══════════════╧══════════════╝"_cp;

// The values index kNames in write_block_row, so both must keep the same order.
enum class Block { kCarryOver, kCurrent, kYearToDate };

// The block's figures as a CSV row: its name, its months, the five figures.
void write_block_row(ReportChannel& ch, Block block, const CarryOverPeriod& months, const HistorySums& sums) {
    constexpr std::string_view kNames[] = {"Carry-over period", "Current period", "Year-to-date Results"};
    write_csv_row(ch, csv_line({csv_text(kNames[static_cast<int>(block)]),
                                csv_month(months.from.month, months.from.year),
                                csv_month(months.to.month, months.to.year), csv_count(job_count(sums)),
                                csv_money(total_of(sums, 'C')), csv_money(total_of(sums, 'Y')),
                                csv_money(total_of(sums, 'N')), csv_money(total_of(sums, 'P'))}));
}

void write_block(ReportRun& run, Block block, const std::string& title_line, const CarryOverPeriod& months,
                 const HistorySums& sums) {
    ReportChannel& ch = run.channel;
    if (writes_csv(ch)) {
        write_block_row(ch, block, months, sums);
    }
    write_line(ch, kTop);
    write_line(ch, title_line);
    write_line(ch, kUnderTitle);
    write_line(ch, kHeadings1);
    write_line(ch, block == Block::kCarryOver ? kCarryOverHeadings2 : kHeadings2);
    write_line(ch, kRule);
    write_line(ch, base::print_using(kFigures, {job_count(sums), total_of(sums, 'C'), total_of(sums, 'Y'),
                                                total_of(sums, 'N'), total_of(sums, 'P')}));
    write_line(ch, kBottom);
    // A blank line parts a block from the next; the year to date is the last one and needs none.
    if (block != Block::kYearToDate) {
        end_line(ch);
    }
}

// Numbers the months without a gap across years, so that a period can be walked with a plain
// counter. November 2023 is 2023 * 12 + 10 = 24286; n % 12 + 1 and n / 12 turn it back into 11 and
// 2023.
int month_number(const MonthOfYear& m) { return m.year * 12 + (m.month - 1); }

}  // namespace

CarryOverPeriod proposed_carry_over_period(const ReportDate& today) {
    const int first = program_config.first_month;
    const int fiscal_year = fiscal_year_of_date(today.month, today.year);
    int to_month = today.month - 1;
    // Today is in the first month, so there is no month before it in this fiscal year and the
    // period shrinks to that month. This test has to come before the wrap below: with a first
    // month of 1, January gives 0 and must become 1, not 12.
    if (to_month == first - 1) {
        to_month = first;
    }
    // January in a fiscal year that starts later: with a first month of 10 the period is October
    // to December, and calendar_year_in gives both ends their year.
    if (to_month < 1) {
        to_month = 12;
    }
    return CarryOverPeriod{.from = {.month = first, .year = calendar_year_in(fiscal_year, first)},
                           .to = {.month = to_month, .year = calendar_year_in(fiscal_year, to_month)}};
}

// The period should end before the current month. That month is read separately and added to the
// carried sums, so a period reaching into it would count it twice in the year to date.
ReportOutcome write_daily_activity_report(const ReportSetting& setting, const CarryOverPeriod& period) {
    ReportRun run;
    ReportOutcome outcome;
    if (!start_report_run(setting, kDailyActivityTitle, kNarrowColumns, run, outcome)) {
        return outcome;
    }
    const std::string title_line = base::print_using(kTitleMask, {run.date_text});
    write_csv_row(run.channel, csv_line({{"block"},
                                         {"from"},
                                         {"to"},
                                         {"jobs bid"},
                                         {"completed"},
                                         {"accepted yes"},
                                         {"rejected no"},
                                         {"pending"}}));
    write_owner_heading(run, title_line);

    // Decided by the month alone: when today is in the first month, the caller's period is not
    // read and the carried sums stay empty.
    const bool carry_over = program_config.first_month != setting.today.month;
    HistorySums carried;
    if (carry_over) {
        // Both ends are included: November 2023 to February 2024 runs from 24286 to 24289, four
        // months. A period whose end lies before its start reads nothing and gives a block of
        // zeros.
        for (int n = month_number(period.from); n <= month_number(period.to); ++n) {
            add_history(carried, month_history({.month = n % 12 + 1, .year = n / 12}, run.read_failure));
        }
        write_block(run, Block::kCarryOver,
                    base::print_using(kCarryOverTitle,
                                      {period.from.month, period.from.year, period.to.month, period.to.year}),
                    period, carried);
    }
    HistorySums current;
    add_history(current, month_history({.month = setting.today.month, .year = setting.today.year}, run.read_failure));
    const MonthOfYear this_month{.month = setting.today.month, .year = setting.today.year};
    write_block(run, Block::kCurrent,
                base::print_using(kCurrentTitle, {setting.today.month, setting.today.year}),
                {.from = this_month, .to = this_month}, current);

    if (!sends_printer_codes(run.channel) && (carry_over || period.to.year != period.from.year)) {
        // The two blocks before this take nine lines each, so the year to date starts a new page
        // under a repeated heading when the channel takes no printer codes.
        end_page(run.channel);
        write_owner_heading(run, title_line);
    }
    write_block(run, Block::kYearToDate, std::string(kYearToDateTitle),
                {.from = carry_over ? period.from : this_month, .to = this_month},
                add_sums(carried, current));
    write_end_line(run.channel, run.printer, run.colours.heading, false, EndLineCodes::kPrinterOnly);
    return finish_report_run(run);
}

}  // namespace reporting
