// The queries the report benchmarks run in SQLite (bench/sqlite_reports.h)
// must give the reports' own groups and sums, or the benchmarks compare
// unlike work: on a sample directory, every fiscal year's Job Status report
// and combined Work report in their CSV form against the SQL figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/money.h"
#include "base/month_name.h"
#include "bench/sqlite_reports.h"
#include "data/config.h"
#include "data/csv_reader.h"
#include "data/job_files.h"
#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "reporting/history_reports.h"
#include "reporting/job_status_report.h"
#include "reporting/wip_schedule.h"
#include "reporting/work_report.h"
#include "support/temp_dir.h"
#include "tools/sample.h"

namespace {

using base::Status;
using Row = std::vector<std::string>;

// The rows of a CSV file, through the program's own reader.
std::vector<Row> csv_rows(const std::string& path) {
    std::vector<Row> rows;
    for (data::CsvRow& r : data::read_csv(test_support::read_file(path)).rows)
        rows.push_back(std::move(r.fields));
    return rows;
}

// Gives the whole number held inside Money, so the report's printed sums and the SQL sums compare
// exactly, with no decimals in between. An empty field counts as 0.
std::int64_t raw(const std::string& money) {
    return money.empty() ? 0 : base::money_parse(money).value().raw;
}

// The name may be shortened: the first month whose full name begins with it is taken. No match
// gives 0, which is no month, so such a row cannot pair with a real month's figures; an empty name
// would match month 1.
int month_number(const std::string& name) {
    for (int m = 1; m <= 12; ++m)
        if (base::month_name(m).rfind(name, 0) == 0) return m;
    return 0;
}

class SqliteFigures : public ::testing::Test {
protected:
    test_support::TempDir dir;
    // Must stay below dir: cd is built from its path, and members are destroyed in reverse order,
    // so cd goes before the directory does.
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        std::string error;
        // A fixed seed keeps the sample the same from run to run, and last_year matches the last
        // fiscal year the tests loop over.
        ASSERT_TRUE(tools::write_sample({.lines = 3000, .last_year = 1996, .seed = 7}, error)) << error;
        data::reset_config();
        data::reset_settings();
        static_cast<void>(data::load_config(""));  // a new Config.KTB: the defaults, no printer
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        // With create_missing off, a file the sample did not write is a failure here instead of an
        // empty job book that would be compared with nothing.
        ASSERT_EQ(data::open_job_files({.create_missing = false, .read_only = true}).status, Status::kOk);
    }
    // GoogleTest runs this even when an ASSERT in SetUp failed, so the files may not be open; that
    // is one more reason to ignore both statuses. The order is the reverse of SetUp.
    void TearDown() override {
        base::ignore_status(data::close_job_files());       // read only: nothing to lose
        base::ignore_status(keyfile::end_index_manager());  // started above
    }

    // The date is fixed so that the reports do not depend on the day of the run. The device name
    // is relative, so REPORT.CSV lands in the directory cd entered, and each year's report is read
    // before the next one is written.
    const reporting::ReportSetting csv{
        .device_name = "REPORT.CSV", .today = {8, 15, 1996}, .form = reporting::ReportForm::kCsv};
};

TEST_F(SqliteFigures, JobStatusGroupsAndSumsAreTheReports) {
    bench_support::SqliteJobs db((dir.path() / "jobs.db").string());
    const int first_month = data::program_config.first_month;
    for (int year = 1991; year <= 1996; ++year) {
        const reporting::ReportOutcome out = reporting::write_job_status_report(
            csv, {.tagged = {true, true, true, true, true}, .fiscal_year = year});
        ASSERT_TRUE(out.ok) << out.message;
        bench_support::StatusFigures report;
        // Breakdown rows are keyed by month and the first letter of the status, subtotal rows by
        // month and '*'. Both hold the job count from field 8 and the sum from field 5, in the
        // shape the query fills.
        for (const Row& r : csv_rows("REPORT.CSV")) {
            if (r[0] == "month breakdown")
                report[{month_number(r[7]), r[4][0]}] = {std::stoll(r[8]), raw(r[5])};
            if (r[0] == "month subtotal") report[{month_number(r[7]), '*'}] = {std::stoll(r[8]), raw(r[5])};
        }
        // Without this, a report with no rows and a query with no groups would count as equal.
        ASSERT_FALSE(report.empty()) << year;
        std::FILE* listing = std::fopen("SQL.TXT", "wb");
        bench_support::StatusFigures sql;
        bench_support::sql_job_status(db, first_month, reporting::calendar_year_in(year, first_month),
                                      listing, sql);
        std::fclose(listing);
        // The report shows a status only where the month has jobs of it.
        std::erase_if(sql, [](const auto& f) { return f.first.second == ' ' || f.second.first == 0; });
        EXPECT_EQ(sql, report) << "fiscal year " << year;
    }
}

TEST_F(SqliteFigures, WorkGroupsTotalsAndJobsAreTheReports) {
    bench_support::SqliteJobs db((dir.path() / "jobs.db").string());
    const int first_month = data::program_config.first_month;
    for (int year = 1991; year <= 1996; ++year) {
        const reporting::ReportOutcome out = reporting::write_work_report(
            csv, {.type = reporting::WorkReportType::kCombined, .fiscal_year = year});
        ASSERT_TRUE(out.ok) << out.message;
        bench_support::WorkFigures report;
        for (const Row& r : csv_rows("REPORT.CSV")) {
            // Group rows marked C go to index 1, other group rows to 0, the total to 2. Rows of
            // other kinds give -1 and are passed over.
            const int group = r[0] == "total" ? 2 : r[0] == "group" ? (r[4] == "C" ? 1 : 0) : -1;
            if (group < 0) continue;
            // The seven sums stand in fields 5 to 11, in the order of the query's columns.
            for (int i = 0; i < 7; ++i) report.sums[group][i] = raw(r[5 + static_cast<std::size_t>(i)]);
            if (group == 2) report.jobs = std::stoll(r.back());
        }
        std::FILE* listing = std::fopen("SQL.TXT", "wb");
        bench_support::WorkFigures sql;
        bench_support::sql_work(db, first_month, reporting::calendar_year_in(year, first_month), listing,
                                sql);
        std::fclose(listing);
        EXPECT_EQ(sql.jobs, report.jobs) << "fiscal year " << year;
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(sql.sums[g][i], report.sums[g][i])
                    << "fiscal year " << year << " group " << g << " column " << i;
    }
}

// Every figure of every job row, of the groups and of the total.
TEST_F(SqliteFigures, WipRowsGroupsAndTotalAreTheSchedules) {
    bench_support::SqliteJobs db((dir.path() / "jobs.db").string());
    const int first_month = data::program_config.first_month;
    for (int year = 1991; year <= 1996; ++year) {
        const reporting::WorkReportOptions work{.type = reporting::WorkReportType::kCombined,
                                                .fiscal_year = year};
        const reporting::ReportOutcome out =
            reporting::write_wip_schedule(csv, {.work = work, .as_of = {8, 15, 1996}});
        ASSERT_TRUE(out.ok) << out.message;
        bench_support::WipFigures report;
        for (const Row& r : csv_rows("REPORT.CSV")) {
            if (r[1] != "job" && r[1] != "group" && r[1] != "total") continue;
            // Jobs are keyed by field 2, groups by field 3 and the total by a fixed word, so one
            // map holds all three kinds and a row that only one side has makes the maps differ.
            auto& row = report[r[1] == "job" ? r[2] : r[1] == "group" ? r[3] : "total"];
            for (std::size_t i = 0; i < row.size(); ++i) {
                const std::string& field = r[6 + i];
                // Columns 4 and 10, fields 10 and 16 of the row, are percentages: left empty they
                // mean there is none, which must not pass for a percentage of 0. In the other
                // columns an empty field is 0.
                row[i] = (i == 4 || i == 10) && field.empty() ? bench_support::kNoPercent : raw(field);
            }
        }
        ASSERT_GT(report.size(), 3u) << year;
        std::FILE* listing = std::fopen("SQL.TXT", "wb");
        bench_support::WipFigures sql;
        bench_support::sql_wip(db, first_month, reporting::calendar_year_in(year, first_month), listing, sql);
        std::fclose(listing);
        EXPECT_EQ(sql, report) << "fiscal year " << year;
    }
}

}  // namespace
