// The Bid Sheet (which reads the monthly history) and the Job Status report
// (which walks the lines) must give each month the same totals by status,
// whatever the job files went through: adds, changes, a rebuild.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <utility>

#include "base/month_name.h"
#include "data/rebuild.h"
#include "reporting/bid_sheet_report.h"
#include "reporting/job_status_report.h"
#include "reporting/report_fixture.h"

namespace {

using report_test::Line;

// (month name, status letter) -> total as the CSV writes it.
using MonthTotals = std::map<std::pair<std::string, char>, std::string>;

// Splits at every comma and knows no quotes. An empty row gives no fields and an empty last field
// is dropped, so callers check the size before they index.
std::vector<std::string> fields_of(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    return out;
}

class ReportAgreement : public report_test::ReportFiles {
protected:
    static constexpr int kFiscalYear = 2026;

    // Writes one of the two reports as CSV for the same fiscal year and returns its rows. All five
    // statuses are tagged for Job Status, as the sheet has no such filter and the totals could not
    // agree otherwise.
    std::vector<std::string> csv_rows(bool bid_sheet) {
        reporting::ReportSetting s = to_file({12, 31, 2026});
        s.form = reporting::ReportForm::kCsv;
        const reporting::ReportOutcome out =
            bid_sheet ? reporting::write_bid_sheet_report(s, {.fiscal_year = kFiscalYear})
                      : reporting::write_job_status_report(
                            s, {.tagged = {true, true, true, true, true}, .fiscal_year = kFiscalYear});
        EXPECT_TRUE(out.ok) << out.message;
        std::vector<std::string> rows;
        std::stringstream in(written());
        for (std::string row; std::getline(in, row);) {
            // getline() cuts at the line feed only. With the carriage return left on, the last
            // field, such as the pending total, would no longer equal 0.00.
            if (!row.empty() && row.back() == '\r') row.pop_back();
            rows.push_back(row);
        }
        return rows;
    }

    // The Bid Sheet's months with a bid: "month,2026-10,all,completed,yes,no,pending".
    MonthTotals bid_sheet() {
        MonthTotals out;
        for (const std::string& row : csv_rows(true)) {
            const auto f = fields_of(row);
            if (f.size() < 7 || f[0] != "month" || f[2] == "0.00") continue;
            // The month stands at position 5 of the key: 2026-10 gives 10 and then October, the
            // form in which the other report names its months.
            const std::string month = base::month_name(std::stoi(f[1].substr(5, 2)));
            for (const auto& [status, at] :
                 {std::pair{'C', 3}, std::pair{'Y', 4}, std::pair{'N', 5}, std::pair{'P', 6}}) {
                // Zero totals are left out on both sides; an entry of 0.00 in one map alone would
                // make them differ.
                if (f[static_cast<std::size_t>(at)] != "0.00")
                    out[{month, status}] = f[static_cast<std::size_t>(at)];
            }
        }
        return out;
    }

    // The Job Status report's breakdown of each month by status.
    MonthTotals job_status() {
        MonthTotals out;
        for (const std::string& row : csv_rows(false)) {
            const auto f = fields_of(row);
            if (f.size() < 8 || f[0] != "month breakdown" || f[5] == "0.00") continue;
            // The key is built from the month name in field 7 and the first letter of field 4, to
            // match the keys made from the sheet's columns.
            out[{f[7], f[4][0]}] = f[5];
        }
        return out;
    }

    void expect_agreement(const char* when) {
        const MonthTotals sheet = bid_sheet();
        EXPECT_EQ(sheet, job_status()) << when;
        // Two empty maps are equal too, so agreement proves something only when there are totals.
        EXPECT_FALSE(sheet.empty()) << when;
    }
};

TEST_F(ReportAgreement, AChangeOrderCountsInItsJobsMonthOnBothReports) {
    add({
        Line{"K27001"
             "0",
             "Kitchen for Brown", 'Y', 9725100, 10, 6, 2026},
        Line{"K27006"
             "0",
             "Office fit-out", 'Y', 450000, 10, 20, 2026},
        Line{"K27006"
             "1",
             "  change order: stairs", 'Y', 450000, 0, 0, 0},
        Line{"K27006"
             "2",
             "  second floor", ' ', 0, 0, 0, 0},
        Line{"K27007"
             "0",
             "Porch", 'P', 125000, 11, 3, 2026},
    });
    expect_agreement("after the adds");
    EXPECT_EQ((bid_sheet()[{"October", 'Y'}]), "106251.00");

    // Line 0 moves to November: its change order goes with it.
    data::JobRecord first;
    // The key is the job number followed by the line digit.
    ASSERT_EQ(data::read_line("K270060", first), base::Status::kOk);
    data::JobRecord moved = first;
    moved.month = 11;
    // Takes the record as it was read and as it shall be, so the old amounts can leave October's
    // history and the new ones enter November's.
    ASSERT_EQ(data::change_line(first, moved), base::Status::kOk);
    // The change order gets a new price.
    data::JobRecord order;
    ASSERT_EQ(data::read_line("K270061", order), base::Status::kOk);
    data::JobRecord repriced = order;
    repriced.bid = report_test::cents(520000);
    ASSERT_EQ(data::change_line(order, repriced), base::Status::kOk);
    expect_agreement("after the changes");
    EXPECT_EQ((bid_sheet()[{"October", 'Y'}]), "97251.00");
    EXPECT_EQ((bid_sheet()[{"November", 'Y'}]), "9700.00");

    // The rebuild works on closed files, and they must be open again before the reports can read
    // them. The same totals have to come out when the history is made anew.
    ASSERT_EQ(data::close_job_files(), base::Status::kOk);
    const data::RebuildResult rebuilt = data::rebuild_job_files({});
    ASSERT_EQ(rebuilt.status, base::Status::kOk) << data::rebuild_failure_text(rebuilt);
    ASSERT_EQ(data::open_job_files().status, base::Status::kOk);
    expect_agreement("after a rebuild");
    EXPECT_EQ((bid_sheet()[{"November", 'Y'}]), "9700.00");
}

}  // namespace
