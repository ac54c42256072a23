// The reports' reads on the database: each report sees the job book as it
// stood when it began, whatever another session saves while it runs, and a
// report over many jobs asks the server once a batch of jobs, not once a
// job, with the same bytes as on the key files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/job_store.h"
#include "data/pg_store.h"
#include "pgsql/connection.h"
#include "reporting/bid_sheet_report.h"
#include "reporting/daily_activity_report.h"
#include "reporting/job_export.h"
#include "reporting/job_status_report.h"
#include "reporting/report_fixture.h"
#include "reporting/wip_schedule.h"
#include "support/pg_server.h"

namespace {

using base::Status;
using report_test::Line;

#define LW_NEED_SERVER()                                                \
    if (!test_support::pg_server().running()) {                         \
        GTEST_SKIP() << test_support::pg_server().not_running_reason(); \
    }

using Write = std::function<reporting::ReportOutcome(const reporting::ReportSetting&)>;

struct Report {
    const char* name;
    Write write;
    // At most, on 400 jobs: a batch of jobs a statement, the history read
    // with the snapshot's start.
    int statements;
};

const Report kReports[] = {
    {"job status",
     [](const reporting::ReportSetting& s) {
         return reporting::write_job_status_report(
             s, {.tagged = {true, true, true, true, true}, .fiscal_year = 1994});
     },
     20},
    {"WIP schedule",
     [](const reporting::ReportSetting& s) {
         return reporting::write_wip_schedule(
             s,
             {.work = {.type = reporting::WorkReportType::kCombined, .fiscal_year = 1994}, .as_of = s.today});
     },
     12},
};

// The reports of the history, month by month.
const Report kHistoryReports[] = {
    {"bid sheet",
     [](const reporting::ReportSetting& s) { return reporting::write_bid_sheet_report(s, {1994}); }, 2},
    {"daily activity",
     [](const reporting::ReportSetting& s) {
         return reporting::write_daily_activity_report(s, reporting::proposed_carry_over_period(s.today));
     },
     2},
};

// Jobs W94001 to W94nnn of fiscal year 1994 (July 1993 to June 1994), won,
// their months in the order of their numbers, bid 1,000.00 and the number
// in cents; every third one from the first has a second line. The last is
// of the last month and has the highest number.
std::vector<Line> jobs_of_the_year(int count) {
    std::vector<Line> out;
    for (int n = 1; n <= count; ++n) {
        char number[32];
        std::snprintf(number, sizeof number, "W94%03d", n);
        const int month = 7 + (n - 1) * 12 / count;
        out.push_back(Line{std::string(number) + "0",
                           "Job " + std::to_string(n),
                           'Y',
                           100000 + n,
                           (month - 1) % 12 + 1,
                           1 + n % 28,
                           month > 12 ? 1994 : 1993,
                           {90000, 100000, 80000, 90000, 10000, 10000 + n}});
        if (n % 3 == 1)
            out.push_back(Line{std::string(number) + "1", "  extra work", 'Y', 5000 + n, 0, 0, 0, {}});
    }
    return out;
}

class ReportOnTheDatabase : public report_test::FiscalYearFromJuly {
protected:
    std::string database;
    // The job book on a new database, with the lines.
    bool on_database(const std::vector<Line>& lines) {
        database = test_support::pg_server().new_database();
        const data::PgOpenResult opened = data::open_pg_store(database);
        EXPECT_TRUE(opened.ok) << opened.message;
        if (!opened.ok) return false;
        for (const Line& l : lines) {
            if (data::add_line(report_test::record_of(l)) != Status::kOk) return false;
        }
        return true;
    }
};

// What a report shows on the screen, each page after the one before; the
// page pause runs `at_pause` (the first time only) and goes on.
struct ScreenCapture {
    std::string shown;
    std::function<void()> at_pause;
    reporting::ReportScreen screen() {
        return {.write = [this](std::string_view bytes, int) { shown += bytes; },
                .write_at = [this](int, int, std::string_view text, int) { (shown += text) += '\n'; },
                .clear = [this](int) { shown += '\f'; },
                .continue_or_cancel =
                    [this] {
                        if (at_pause) std::exchange(at_pause, {})();
                        return true;
                    },
                .esc_pressed = [] { return false; }};
    }
};

TEST_F(ReportOnTheDatabase, ShowsTheBookAsItStoodWhenItBegan) {
    LW_NEED_SERVER();
    const std::vector<Line> lines = jobs_of_the_year(150);
    ASSERT_TRUE(on_database(lines));
    pgsql::Connection other;
    ASSERT_TRUE(other.open(database, "other session")) << other.message();
    const auto bid_on_last_job = [&other](const std::string& amount) {
        const pgsql::Result done =
            other.exec("UPDATE job_lines SET bid = $1 WHERE code = 'W941500'", {amount});
        return done.ok() && done.affected() == 1 ? "" : done.message();
    };
    for (const Report& report : kReports) {
        ASSERT_EQ(bid_on_last_job("1001.50"), "");
        // Another session changes the last job while the first page waits.
        ScreenCapture first;
        std::string saved_meanwhile = "not saved";
        first.at_pause = [&] { saved_meanwhile = bid_on_last_job("7777.77"); };
        const reporting::ReportOutcome out =
            report.write({.device_name = "SCRN:", .screen = first.screen(), .today = {8, 15, 1994}});
        ASSERT_TRUE(out.ok) << report.name << ": " << out.message;
        EXPECT_EQ(saved_meanwhile, "") << report.name;
        EXPECT_NE(first.shown.find("1,001.50"), std::string::npos) << report.name;
        EXPECT_EQ(first.shown.find("7,777.77"), std::string::npos) << report.name;
        // The next run sees what was saved.
        ScreenCapture next;
        ASSERT_TRUE(
            report.write({.device_name = "SCRN:", .screen = next.screen(), .today = {8, 15, 1994}}).ok);
        EXPECT_NE(next.shown.find("7,777.77"), std::string::npos) << report.name;
    }
}

TEST_F(ReportOnTheDatabase, ManyJobsInFewStatementsWithTheKeyFilesBytes) {
    LW_NEED_SERVER();
    const std::vector<Line> lines = jobs_of_the_year(400);
    std::vector<Report> reports(std::begin(kReports), std::end(kReports));
    reports.insert(reports.end(), std::begin(kHistoryReports), std::end(kHistoryReports));
    for (const Line& l : lines) ASSERT_EQ(data::add_line(report_test::record_of(l)), Status::kOk) << l.code;
    std::vector<std::string> on_key_files;
    for (const Report& report : reports) {
        ASSERT_TRUE(report.write(to_file({8, 15, 1994})).ok) << report.name;
        on_key_files.push_back(written());
    }
    ASSERT_TRUE(on_database(lines));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const std::int64_t before = data::pg_store_statements();
        ASSERT_TRUE(reports[i].write(to_file({8, 15, 1994})).ok) << reports[i].name;
        EXPECT_LE(data::pg_store_statements() - before, reports[i].statements) << reports[i].name;
        EXPECT_TRUE(written() == on_key_files[i]) << reports[i].name << " differs on the database";
    }
}

// A report or export that cannot start its view of the book says so, and
// writes nothing, instead of a report of no jobs.
TEST_F(ReportOnTheDatabase, ServerGoneNoReportWithTheReason) {
    LW_NEED_SERVER();
    auto own = std::make_unique<test_support::PgServer>();
    ASSERT_TRUE(own->running()) << own->not_running_reason();
    ASSERT_TRUE(data::open_pg_store(own->new_database()).ok);
    ASSERT_EQ(data::add_line(report_test::record_of(jobs_of_the_year(1).front())), Status::kOk);
    own.reset();
    std::vector<Report> reports(std::begin(kReports), std::end(kReports));
    reports.insert(reports.end(), std::begin(kHistoryReports), std::end(kHistoryReports));
    reports.push_back(
        {"export of lines",
         [](const reporting::ReportSetting& s) { return reporting::export_job_lines(s.device_name); }, 0});
    for (const Report& report : reports) {
        const reporting::ReportOutcome out = report.write(to_file({8, 15, 1994}));
        EXPECT_FALSE(out.ok) << report.name;
        EXPECT_EQ(out.message.rfind("The job book cannot be read: ", 0), 0u)
            << report.name << ": " << out.message;
        EXPECT_GT(out.message.size(), std::string("The job book cannot be read: ").size()) << report.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "REPORT.TXT")) << report.name;
    }
}

}  // namespace
