// The WIP schedule: its figures on a table of jobs, and the schedule as a
// disk file and as CSV from a small fixture made through the record
// operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "data/csv.h"
#include "reporting/report_fixture.h"
#include "reporting/wip_figures.h"
#include "reporting/wip_schedule.h"

namespace {

using base::Money;
using report_test::cents;
using report_test::expect_golden;
using report_test::Line;
using reporting::ReportDate;

// Checks the work-in-progress schedule at two levels. The WipFigures tests hand amounts straight
// to wip_figures() and compare each result, then gather rows with add_to_totals() and read them
// back through total_figures(). The WipSchedule tests put jobs into the fixture's files, write the
// schedule through write() and look at the bytes of REPORT.TXT, either against a checked-in file
// or for the place of the page break. Amounts are written in cents and percentages in hundredths,
// while Money counts in hundredths of a cent.
constexpr std::int64_t kBlank = INT64_MIN;

// A percentage in hundredths of a percent, or kBlank.
std::optional<Money> percent(std::int64_t hundredths) {
    // Tested before the multiplication, which would overflow on this value. Otherwise 3750 becomes
    // a raw 375000, which is 37.50 with Money's four decimals.
    if (hundredths == kBlank) return std::nullopt;
    return Money{hundredths * 100};
}

TEST(WipFigures, CostToCostTable) {
    // The cases are filled in by position, so a field added or moved here shifts the numbers of
    // every case.
    struct Case {
        const char* what;
        // contract, costs, cost to complete, billed, profit at bid (cents)
        std::int64_t in[5];
        // Over and under are both kept as positive amounts, and at most one of them differs from
        // zero; profit, profit earned and fade carry a sign.
        std::int64_t estimated, earned, over, under, profit, profit_earned, fade, backlog;  // cents
        std::int64_t percent_complete, margin;  // hundredths of a percent, or kBlank
    };
    // The first case traced: costs of 30,000 and 50,000 to complete make an estimate of 80,000, so
    // the job is 37.50 % done and has earned 37,500 of its 100,000. Billed 45,000, it is over by
    // 7,500. The profit is 20,000, of which 37,500 - 30,000 = 7,500 is earned; against 25,000 at
    // bid it fades by 5,000, and 62,500 is left as backlog.
    const Case cases[] = {
        {"over billed",
         {10000000, 3000000, 5000000, 4500000, 2500000},
         8000000,
         3750000,
         750000,
         0,
         2000000,
         750000,
         -500000,
         6250000,
         3750,
         2000},
        {"under billed",
         {5000000, 2000000, 2000000, 1000000, 1000000},
         4000000,
         2500000,
         0,
         1500000,
         1000000,
         500000,
         0,
         2500000,
         5000,
         2000},
        {"no costs and no estimate yet: blanks, nothing earned",
         {8000000, 0, 0, 0, 1200000},
         0,
         0,
         0,
         0,
         8000000,
         0,
         6800000,
         8000000,
         kBlank,
         kBlank},
        {"no costs yet against an estimate: 0 % done",
         {8000000, 0, 6000000, 500000, 1200000},
         6000000,
         0,
         500000,
         0,
         2000000,
         0,
         800000,
         8000000,
         0,
         2500},
        {"costs over the estimate: 100 %, a fade",
         {6000000, 7000000, -500000, 6000000, 1200000},
         6500000,
         6000000,
         0,
         0,
         -500000,
         -1000000,
         -1700000,
         0,
         10000,
         -833},
        {"a loss job, the thirds rounded",
         {4000000, 3000000, 1500000, 2000000, 400000},
         4500000,
         2666667,
         0,
         666667,
         -500000,
         -333333,
         -900000,
         1333333,
         6667,
         -1250},
        {"a completed job, a gain",
         {12000000, 10000000, 0, 12000000, 1800000},
         10000000,
         12000000,
         0,
         0,
         2000000,
         2000000,
         200000,
         0,
         10000,
         1667},
        {"halves go to the even cent and hundredth",
         {25, 100, 3100, 0, 0},
         3200,
         1,
         0,
         1,
         -3175,
         -99,
         -3175,
         24,
         312,
         -1270000},
        {"no contract price: no margin",
         {0, 100000, 100000, 0, 0},
         200000,
         0,
         0,
         0,
         -200000,
         -100000,
         -200000,
         0,
         5000,
         kBlank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const reporting::WipFigures f = reporting::wip_figures({.contract = cents(c.in[0]),
                                                                .costs = cents(c.in[1]),
                                                                .cost_to_complete = cents(c.in[2]),
                                                                .billed = cents(c.in[3]),
                                                                .bid_profit = cents(c.in[4])});
        // Costs to date plus cost to complete. The latter may be negative: 70,000 and -5,000 make
        // 65,000.
        EXPECT_EQ(f.estimated_cost, cents(c.estimated));
        // Contract times costs over estimated cost, worked from the exact ratio and not from the
        // rounded percentage: 40,000 * 30,000 / 45,000 is 26,666.67, where 66.67 % would give
        // 26,668.00.
        EXPECT_EQ(f.earned, cents(c.earned));
        EXPECT_EQ(f.over_billing, cents(c.over));
        EXPECT_EQ(f.under_billing, cents(c.under));
        EXPECT_EQ(f.gross_profit, cents(c.profit));
        // Earned revenue less the costs to date, so it goes below zero when the costs run ahead:
        // 60,000 - 70,000 = -10,000.
        EXPECT_EQ(f.profit_earned, cents(c.profit_earned));
        // Profit now expected less profit at bid, negative when the job has lost ground: -5,000 -
        // 12,000 = -17,000.
        EXPECT_EQ(f.fade, cents(c.fade));
        // The part of the contract not yet earned; it is zero once a job counts as fully done.
        EXPECT_EQ(f.backlog, cents(c.backlog));
        // Blank when the estimated cost is zero, as there is nothing to divide by, but 0 when
        // there is an estimate and no costs. It stops at 100 %: 70,000 of 65,000 would be 107.69
        // %. A tie goes to the even digit, so 100 / 3,200 = 3.125 % is 3.12.
        EXPECT_EQ(f.percent_complete, percent(c.percent_complete));
        // Profit over contract, blank without a contract price and also without an estimate, where
        // the whole contract would pass for profit. It has no lower limit: -31.75 on a contract of
        // 0.25 is -12,700 %.
        EXPECT_EQ(f.margin, percent(c.margin));
    }
}

// Amounts below the cent are rounded to it before anything is worked out,
// so the money figures of a row are whole cents.
TEST(WipFigures, InputsAreTakenInCents) {
    // Raw values, since cents() could not express a fraction of a cent. The first two lie exactly
    // halfway between two cents, one to be rounded down and the other up.
    const reporting::WipFigures f = reporting::wip_figures({.contract = Money{1000050},
                                                            .costs = Money{1000150},
                                                            .cost_to_complete = Money{0},
                                                            .billed = Money{5},
                                                            .bid_profit = Money{}});
    EXPECT_EQ(f.in.contract, Money{1000000});  // 100.005 to the even cent
    EXPECT_EQ(f.in.costs, Money{1000200});     // 100.015
    // 0.0005 is far less than half a cent and vanishes.
    EXPECT_EQ(f.in.billed, Money{0});
    // With nothing left to complete the job is 100 % done, so it earns the contract as rounded,
    // 100.00 and not 100.005.
    EXPECT_EQ(f.earned, f.in.contract);
}

// A total's money figures are the sums of its rows; its ratios those of the
// summed inputs.
TEST(WipFigures, TotalsAreTheSumsOfTheRows) {
    // Thirds are used because they never come out even: the first job earns 26,666.67 and each
    // small one 0.33 of its 1.00, so the rounding of the rows can be told from that of a total.
    const reporting::WipInputs jobs[] = {
        {.contract = cents(4000000),
         .costs = cents(3000000),
         .cost_to_complete = cents(1500000),
         .billed = cents(2000000),
         .bid_profit = {}},
        {.contract = cents(100),
         .costs = cents(100),
         .cost_to_complete = cents(200),
         .billed = cents(0),
         .bid_profit = {}},
        {.contract = cents(100),
         .costs = cents(100),
         .cost_to_complete = cents(200),
         .billed = cents(0),
         .bid_profit = {}},
    };
    reporting::WipTotals totals;
    // Added up by hand from the raw values, apart from the totals under test.
    std::int64_t earned = 0, under = 0, backlog = 0, profit_earned = 0;
    for (const reporting::WipInputs& in : jobs) {
        const reporting::WipFigures f = reporting::wip_figures(in);
        reporting::add_to_totals(totals, f);
        earned += f.earned.raw;
        under += f.under_billing.raw;
        backlog += f.backlog.raw;
        profit_earned += f.profit_earned.raw;
    }
    // Taken only after the last row has been added, as the ratios need the complete sums.
    const reporting::WipFigures t = reporting::total_figures(totals);
    EXPECT_EQ(totals.jobs, 3);
    EXPECT_EQ(t.earned.raw, earned);
    // Worked from the summed inputs it would be 40,002 * 30,002 / 45,006 = 26,666.22, which is
    // 1.11 less than the rows add up to; a reader adding the column would not reach the total.
    EXPECT_EQ(t.earned, cents(2666667 + 33 + 33));  // each third rounded, not the total's
    EXPECT_EQ(t.under_billing.raw, under);
    EXPECT_EQ(t.backlog.raw, backlog);
    EXPECT_EQ(t.profit_earned.raw, profit_earned);
    EXPECT_EQ(t.in.contract, cents(4000200));
    EXPECT_EQ(t.percent_complete, percent(6666));  // 30,002 / 45,006
    EXPECT_EQ(t.margin, percent(-1251));           // -5,004 / 40,002
}

constexpr ReportDate kToday{8, 15, 1994};
// The last day of the fiscal year that starts in July 1993. It differs from kToday, so that the
// two dates cannot be exchanged unnoticed in the expected files.
constexpr ReportDate kAsOf{6, 30, 1994};

class WipSchedule : public report_test::FiscalYearFromJuly {
protected:
    // Each job is there for a case. The first has three lines, one of text only and one with an
    // extra of 500.00; its comma and quotes, and the equals sign before Roof, try the CSV form.
    // The office job has costs above its estimate and nothing to complete, the roof has no figures
    // at all, and the basement runs at a loss. The garage is dated June 1993, the month before the
    // fiscal year. The split strings keep the digits 1 and 2 from being read as part of the hex
    // escape before them.
    void add_jobs() {
        // figures: estimated cost, billed, costs, payments, cost to complete, profit at bid
        add({
            Line{"W94001"
                 "0",
                 "Kitchen for Brown, \"rush\"",
                 'Y',
                 1250000,
                 7,
                 1,
                 1993,
                 {900000, 600000, 450000, 500000, 450000, 250000}},
            Line{"W94001"
                 "1",
                 "  new cabinets",
                 ' ',
                 0,
                 0,
                 0,
                 0,
                 {}},
            Line{"W94001"
                 "2",
                 "  extra: pantry \xAB"
                 "1\xAB"
                 "2 bath",
                 'Y',
                 50000,
                 0,
                 0,
                 0,
                 {30000, 0, 25000, 0, 5000, 20000}},
            Line{"W94002"
                 "0",
                 "Porch repairs",
                 'N',
                 125049,
                 9,
                 3,
                 1993,
                 {100000, 0, 0, 0, 0, 25049}},
            Line{"W94003"
                 "0",
                 "Office fit-out",
                 'Y',
                 250000,
                 3,
                 21,
                 1994,
                 {200000, 50000, 210000, 50000, 0, 40000}},
            Line{"W94004"
                 "0",
                 "=Roof, Main Street", 'Y', 750000, 3, 30, 1994},
            Line{"W94005"
                 "0",
                 "Basement, Oak Road",
                 'C',
                 4000000,
                 6,
                 14,
                 1994,
                 {3500000, 2000000, 3000000, 2000000, 1500000, 500000}},
            Line{"W93006"
                 "0",
                 "Garage, completed last year",
                 'C',
                 900000,
                 6,
                 1,
                 1993,
                 {800000, 900000, 850000, 900000, 0, 100000}},
        });
    }
    reporting::ReportOutcome write(reporting::WorkReportType type,
                                   reporting::ReportForm form = reporting::ReportForm::kPrinted) {
        // The device stays REPORT.TXT for the CSV form too, so written() reads back whichever form
        // was written last.
        reporting::ReportSetting setting = to_file(kToday);
        setting.form = form;
        return reporting::write_wip_schedule(setting,
                                             {.work = {.type = type, .fiscal_year = 1994}, .as_of = kAsOf});
    }
};

TEST_F(WipSchedule, DiskFilesAndCsv) {
    // Called once, outside the loop: the cases only read the jobs, and a second call would try to
    // add the same lines again.
    add_jobs();
    struct Case {
        const char* golden;
        reporting::WorkReportType type;
        reporting::ReportForm form;
    };
    for (const Case& c : {
             Case{"wip_on_hand.txt", reporting::WorkReportType::kOnHand, reporting::ReportForm::kPrinted},
             Case{"wip_combined.txt", reporting::WorkReportType::kCombined, reporting::ReportForm::kPrinted},
             Case{"wip_combined.csv", reporting::WorkReportType::kCombined, reporting::ReportForm::kCsv},
         }) {
        SCOPED_TRACE(c.golden);
        const reporting::ReportOutcome out = write(c.type, c.form);
        // Must stop the test, because after a failed write REPORT.TXT could still hold the case
        // before and be compared with the wrong expected file.
        ASSERT_TRUE(out.ok) << out.message;
        expect_golden(c.golden, written());
    }
}

// A page breaks between jobs, never inside one, and the next page is
// numbered; the totals move to a new page when they do not fit.
TEST_F(WipSchedule, PrintedPagesBreakBetweenJobs) {
    // Overrides the 55 lines from SetUp, on which six jobs would fit on a single page.
    data::program_config.lines_per_page = 20;
    for (int n = 1; n <= 6; ++n) {
        // The number is put in as a single digit, so this holds for up to nine jobs. Each has one
        // line in the job files, half its costs spent and nothing billed.
        add({Line{"W94" + std::string("00") + std::to_string(n) + "0",
                  "Job",
                  'Y',
                  100000,
                  1,
                  2,
                  1994,
                  {0, 0, 50000, 0, 50000, 0}}});
    }
    ASSERT_TRUE(write(reporting::WorkReportType::kOnHand).ok);
    const std::string bytes = written();
    // Nine heading lines and three lines a job: jobs 1 to 4 on page 1 (21
    // lines), 5 and 6 on page 2 (15 lines), the totals (3) on page 2 too.
    const std::size_t page2 = bytes.find("Page   2");
    // Checked first, as the comparisons below mean nothing against npos.
    ASSERT_NE(page2, std::string::npos);
    EXPECT_EQ(bytes.find("Page   3"), std::string::npos);
    // After three jobs the page stands at 9 + 3 * 3 = 18 lines, so job 4 still starts on it and
    // runs to 21, one past the 20 set, instead of being split.
    EXPECT_LT(bytes.find("W94004"), page2);
    EXPECT_GT(bytes.find("W94005"), page2);
    EXPECT_GT(bytes.find("Total (6 jobs)"), page2);
    // The printer's init codes are sent again at the top of page 2, directly after the form feed,
    // so the two positions are one byte apart; a blank or a line end between them would fail here.
    EXPECT_EQ(bytes.find('\f'), bytes.rfind("\x1B@", page2) - 1) << "the form feed ends page 1";
}

}  // namespace
