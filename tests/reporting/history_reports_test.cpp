/*
 * Writes the Daily Activity and Bid Sheet reports from a small set of bids and compares their
 * bytes with golden files, after checking the carry-over period proposed from today's date and the
 * first fiscal month. The first month is set in data::program_config before a writer is called,
 * because it is not passed as an argument. A report goes out through to_file() and is read back
 * through written(). The test of large counts posts straight to the monthly history instead of
 * adding lines.
 */
#include <gtest/gtest.h>

#include "base/cp437.h"
#include "reporting/bid_sheet_report.h"
#include "reporting/daily_activity_report.h"
#include "reporting/report_fixture.h"

namespace {

using report_test::expect_golden;
using report_test::Line;
using reporting::CarryOverPeriod;
using reporting::MonthOfYear;
using reporting::ReportDate;
using base::operator""_cp;

class HistoryReports : public report_test::ReportFiles {
protected:
    // Bids of fiscal years 1993/94: every status, a month of October 1993,
    // the months of 1994 up to May.
    void add_bids() {
        // Amounts are whole cents, so 750050 is 7,500.50, and the last three numbers are month,
        // day and year. The second line of W94003 has a blank status and no date, and W94006 has a
        // status but no bid or date, so the reports also meet lines without an amount.
        add({
            Line{"W93001"
                 "0",
                 "Kitchen for Brown", 'Y', 1250000, 10, 4, 1993},
            Line{"W94001"
                 "0",
                 "Garage, Elm Street", 'P', 750050, 1, 12, 1994},
            Line{"W94002"
                 "0",
                 "Porch repairs", 'N', 125049, 2, 3, 1994},
            Line{"W94003"
                 "0",
                 "Office fit-out", 'C', 4500000, 3, 21, 1994},
            Line{"W94003"
                 "1",
                 "  second floor", ' ', 0, 0, 0, 0},
            Line{"W94004"
                 "0",
                 "Roof, Main Street", 'Y', 980000, 4, 30, 1994},
            Line{"W94005"
                 "0",
                 "Bathroom for Lee", 'P', 310000, 5, 2, 1994},
            Line{"W94006"
                 "0",
                 "Shed", 'L', 0, 0, 0, 0},
            Line{"W94007"
                 "0",
                 "Deck for Green", 'Y', 225075, 5, 9, 1994},
            Line{"W94008"
                 "0",
                 "Basement, Oak Road", 'C', 123456760, 6, 14, 1994},
        });
    }
};

// The period starts at the latest first month not after today and ends with the month before
// today: first month 7 and March 1994 give July 1993 to February 1994. January wraps back to
// December of the year before. When today lies in the first month itself, both ends are that
// month. The fiscal offset changes nothing here.
TEST_F(HistoryReports, ProposedCarryOverPeriods) {
    struct Case {
        int first_month;
        int offset;
        ReportDate today;
        CarryOverPeriod period;
    };
    for (const Case& c : {
             Case{1, 0, {5, 15, 1994}, {{1, 1994}, {4, 1994}}},
             Case{7, 0, {3, 15, 1994}, {{7, 1993}, {2, 1994}}},
             Case{7, 1, {3, 15, 1994}, {{7, 1993}, {2, 1994}}},
             Case{7, 0, {7, 1, 1994}, {{7, 1994}, {7, 1994}}},
             Case{1, 0, {1, 20, 1994}, {{1, 1994}, {1, 1994}}},
             Case{3, 0, {1, 20, 1994}, {{3, 1993}, {12, 1993}}},
         }) {
        data::program_config.first_month = static_cast<std::int16_t>(c.first_month);
        data::program_config.fiscal_offset = static_cast<std::int16_t>(c.offset);
        const CarryOverPeriod p = reporting::proposed_carry_over_period(c.today);
        EXPECT_EQ(p.from, c.period.from) << c.first_month << " " << c.today.month;
        EXPECT_EQ(p.to, c.period.to) << c.first_month << " " << c.today.month;
    }
}

// A count of jobs past a million stands in its column without the overflow
// mark: eleven months of 100,000 bids each carried over, 100,000 more in June.
TEST_F(HistoryReports, DailyActivityCountsOfAMillionJobs) {
    data::program_config.first_month = 7;
    const ReportDate today{6, 15, 1994};
    for (int n = 0; n < 12; ++n) {
        // Runs from July to June: n = 0 gives 7, n = 5 gives 12, n = 6 wraps to 1 and n = 11 gives
        // 6, the current month.
        const int month = (6 + n) % 12 + 1;
        const int year = month >= 7 ? 1993 : 1994;
        for (const char status : {'Y', 'N', 'P', 'C'}) {
            // Four statuses of 25,000 make 100,000 bids a month, so the carried months come to
            // 1,100,000 and June lifts the total to 1,200,000.
            ASSERT_EQ(data::post_history({.month_key = data::month_key_of(year, month),
                                          .status = status,
                                          .amount = report_test::cents(100),
                                          .count = 25000}),
                      base::Status::kOk);
        }
    }
    const reporting::ReportOutcome out =
        reporting::write_daily_activity_report(to_file(today), reporting::proposed_carry_over_period(today));
    ASSERT_TRUE(out.ok) << out.message;
    const std::string report = written();
    // The rules on both sides belong to the searched text, so a count must fill its nine-character
    // column exactly; one pushed out of place would not be found.
    EXPECT_NE(report.find("║1,100,000 │"_cp), std::string::npos) << report;
    EXPECT_NE(report.find("║  100,000 │"_cp), std::string::npos) << report;
    EXPECT_NE(report.find("║1,200,000 │"_cp), std::string::npos) << report;
    EXPECT_EQ(report.find('%'), std::string::npos) << report;
}

TEST_F(HistoryReports, DailyActivityToDiskFiles) {
    add_bids();
    struct Case {
        const char* golden;
        int first_month;
        ReportDate today;
    };
    for (const Case& c : {
             // Carry-over keys 941 to 944, current period 945.
             Case{"daily_january.txt", 1, {5, 15, 1994}},
             // Carry-over keys 937 to 9312 and 941 to 942, current period 943.
             Case{"daily_july.txt", 7, {3, 15, 1994}},
             // Today in the first month: no carry-over block; June has no history.
             Case{"daily_first_month.txt", 7, {7, 15, 1994}},
         }) {
        data::program_config.first_month = static_cast<std::int16_t>(c.first_month);
        const reporting::ReportOutcome out = reporting::write_daily_activity_report(
            to_file(c.today), reporting::proposed_carry_over_period(c.today));
        ASSERT_TRUE(out.ok) << out.message;
        expect_golden(c.golden, written());
    }
}

TEST_F(HistoryReports, BidSheetFromJulyToDiskFile) {
    add_bids();
    data::program_config.first_month = 7;
    // The fiscal year comes from the options and not from today, so a sheet for 1993 can be asked
    // for in August 1994.
    const reporting::ReportOutcome out = reporting::write_bid_sheet_report(
        to_file({8, 15, 1994}), reporting::BidSheetOptions{.fiscal_year = 1993});
    ASSERT_TRUE(out.ok) << out.message;
    expect_golden("bidsheet_july.txt", written());
}

}  // namespace
