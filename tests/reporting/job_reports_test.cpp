/*
 * Writes the job reports, the WIP schedule and the exports from one set of job lines and checks
 * the bytes on disk and on a print queue, and what is told when a read fails. add_jobs() fills the
 * job files, to_file() gives a writer its destination and written() returns the finished bytes.
 * The failure tests install a copy of the job store with one function replaced and put the real
 * store back after each write. The queue tests print and file the same report and compare the two.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "data/job_store.h"
#include "data/keyfile_store.h"
#include "reporting/bid_history.h"
#include "reporting/bid_sheet_report.h"
#include "reporting/daily_activity_report.h"
#include "reporting/job_export.h"
#include "reporting/job_status_report.h"
#include "reporting/report_fixture.h"
#include "reporting/wip_schedule.h"
#include "reporting/work_report.h"
#include "support/cups_server.h"
#include "support/scoped_env.h"

namespace {

using report_test::expect_golden;
using report_test::Line;
using reporting::ReportDate;

// Lies after June 1994, the last month of fiscal year 1994, so reports of that year are written
// with the year complete.
constexpr ReportDate kToday{8, 15, 1994};

// Fiscal year 1994 runs from July 1993 to June 1994 here, which is why add_jobs() places one job
// just before and one just after those limits.
class JobReports : public report_test::FiscalYearFromJuly {
protected:
    void add_jobs() {
        add({
            // June 1993 and July 1994: outside fiscal year 1994.
            Line{"W93001"
                 "0",
                 "Fence before the year", 'Y', 100000, 6, 30, 1993},
            Line{"W95001"
                 "0",
                 "Patio after the year", 'P', 200000, 7, 1, 1994},
            // July 1993: one listed job with three continuation lines.
            Line{"W94001"
                 "0",
                 "Kitchen for Brown",
                 'Y',
                 1250000,
                 7,
                 1,
                 1993,
                 {900000, 600000, 450000, 500000, 450000, -20000}},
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
                 "  tiled floor",
                 ' ',
                 0,
                 0,
                 0,
                 0,
                 {}},
            Line{"W94001"
                 "3",
                 "  extra: pantry",
                 'Y',
                 50000,
                 0,
                 0,
                 0,
                 {30000}},
            // September 1993: only a job that is not tagged.
            Line{"W94002"
                 "0",
                 "Porch repairs", 'N', 125049, 9, 3, 1993},
            // March 1994: $2,500.00 of $10,000.00 is 25.00%.
            Line{"W94003"
                 "0",
                 "Office fit-out",
                 'Y',
                 250000,
                 3,
                 21,
                 1994,
                 {200000, 250000, 210000, 250000, 0, 40000}},
            Line{"W94004"
                 "0",
                 "Roof, Main Street", 'P', 750000, 3, 30, 1994},
            Line{"W94005"
                 "0",
                 "Basement, Oak Road",
                 'C',
                 123456760,
                 6,
                 14,
                 1994,
                 {100000000, 123456760, 99000000, 123456760, 0, 23456760}},
            Line{"W94006"
                 "0",
                 "Shed", 'L', 0, 0, 0, 0},
        });
    }
};

// The position of a flag selects the status: the second is P, the fourth Y and the last C. With
// all five set, the text names no letters.
TEST(JobStatusSelection, SelectionText) {
    EXPECT_EQ(reporting::selection_text({true, true, true, true, true}), "All jobs");
    EXPECT_EQ(reporting::selection_text({false, true, false, true, false}), "Jobs with status P Y");
    EXPECT_EQ(reporting::selection_text({false, false, false, false, true}), "Jobs with status C");
}

TEST_F(JobReports, JobStatusToDiskFiles) {
    add_jobs();
    struct Case {
        const char* golden;
        reporting::JobStatusOptions options;
    };
    for (const Case& c : {
             // Two statuses: letters at column 79, the 25.00% share, an
             // empty September, three continuation lines.
             Case{"status_py.txt", {.tagged = {false, true, false, true, false}, .fiscal_year = 1994}},
             // One status and one job: the one-job masks.
             Case{"status_c.txt", {.tagged = {false, false, false, false, true}, .fiscal_year = 1994}},
         }) {
        const reporting::ReportOutcome out = reporting::write_job_status_report(to_file(kToday), c.options);
        ASSERT_TRUE(out.ok) << out.message;
        expect_golden(c.golden, written());
    }
}

TEST_F(JobReports, JobStatusCancelledByEsc) {
    add_jobs();
    int polls = 0;
    // Esc arrives with the third line read (the first continuation line).
    reporting::ReportScreen keys{
        .write = {}, .write_at = {}, .clear = {}, .continue_or_cancel = {}, .esc_pressed = [&polls] {
            // True for the third poll alone; the report has to act on that one answer, as a later
            // poll would say no again.
            return ++polls == 3;
        }};
    const reporting::ReportOutcome out = reporting::write_job_status_report(
        to_file(kToday, keys), {.tagged = {true, true, true, true, true}, .fiscal_year = 1994});
    // Cancelling is no failure: ok stays true, the end field tells the two apart, and the part
    // written so far is still a complete file with its end line.
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.end, reporting::ReportEnd::kCancelled);
    expect_golden("status_cancelled.txt", written());
}

TEST_F(JobReports, WorkReportsToDiskFiles) {
    add_jobs();
    // The select codes of the active font go into the page heading, so the golden files hold these
    // bytes and depend on this font being set before the first write.
    data::active_font = report_test::test_font(
        "\x1B"
        "P\x0F");
    struct Case {
        const char* golden;
        reporting::WorkReportOptions options;
    };
    for (const Case& c : {
             Case{"work_combined.txt", {.type = reporting::WorkReportType::kCombined, .fiscal_year = 1994}},
             Case{"work_completed.txt", {.type = reporting::WorkReportType::kCompleted, .fiscal_year = 1994}},
         }) {
        const reporting::ReportOutcome out = reporting::write_work_report(to_file(kToday), c.options);
        ASSERT_TRUE(out.ok) << out.message;
        expect_golden(c.golden, written());
    }
}

}  // namespace

namespace {

// 66 lines per page leave 61 counted lines: the heading counts 9 and each
// two-line job 3, so the 18th job (counter 63) is the first past the budget
// and is followed by the form feed and the second page's heading.
TEST_F(JobReports, WorkReportBreaksAfterTheJobThatPassesTheBudget) {
    // After 17 jobs the counter stands at 9 + 17 * 3 = 60, still within 61. The budget is looked
    // at after a job and not before it, so job 18 stays whole on the first page and both of its
    // lines come before the form feed.
    data::program_config.lines_per_page = 66;
    for (int n = 1; n <= 20; ++n) {
        char number[8];
        // Six characters and the terminator fit the buffer for numbers up to 999; the line digit
        // is added when the lines are built.
        std::snprintf(number, sizeof number, "W94%03d", n);
        add({Line{std::string(number) + "0", "Job", 'Y', 100000, 8, 1, 1993},
             Line{std::string(number) + "1", "  more", ' ', 0, 0, 0, 0}});
    }
    const reporting::ReportOutcome out = reporting::write_work_report(
        to_file(kToday), {.type = reporting::WorkReportType::kOnHand, .fiscal_year = 0});
    ASSERT_TRUE(out.ok) << out.message;
    const std::string bytes = written();
    const std::size_t feed = bytes.find('\f');
    ASSERT_NE(feed, std::string::npos);
    // Searching backwards from the form feed proves that job 18 begins before the break.
    EXPECT_NE(bytes.rfind("W94018", feed), std::string::npos);
    // The left side is the first W94019 in the whole file, the right side the first one behind the
    // second page's number. They are equal only if job 19 does not appear on the first page.
    EXPECT_EQ(bytes.find("W94019"),
              bytes.find("Page   2") + bytes.substr(bytes.find("Page   2")).find("W94019"));
    // Ten bytes: ESC @, ESC P, ESC E and ESC W1 make nine, and the tenth is the first letter of
    // the title. The literal is split because a hex escape takes every hex digit that follows, so
    // the E directly behind \x1B would become part of the escape.
    EXPECT_EQ(bytes.substr(feed + 1, 10),
              "\x1B@\x1B"
              "P\x1B"
              "E\x1BW1"
              "W");                                           // no line end on later pages
    EXPECT_EQ(bytes.find('\f', feed + 1), bytes.size() - 1);  // then only the final form feed
}

// The key files' walks, the n-th step from now on failing as a damaged
// index or a lost server's read fails.
int steps_before_the_failure = -1;

// Has the signature of the store's step_walk, so it can stand in for it; until its turn to fail
// comes it passes each step on to the key files.
base::Status step_walk_failing_part_way(data::Walk walk, data::LineStep step, std::string& key,
                                        std::string& record) {
    // The old value is compared, so 0 fails the first step and 3 lets three steps through.
    // Afterwards the counter is negative and the steps succeed again: a report that ignored the
    // one failure would run on to its end and look whole.
    if (steps_before_the_failure-- == 0) return base::Status::kShortTransfer;
    return data::keyfile_store().step_walk(walk, step, key, record);
}

// A read that fails part way through a report or an export ends it with
// the reason: never is a report cut short taken for a whole one.
TEST_F(JobReports, AReadFailingPartWayIsToldNotTakenForTheEnd) {
    add_jobs();
    struct Case {
        const char* report;
        std::function<reporting::ReportOutcome()> write;
    };
    // The report writers need the fixture for to_file(); the two exports are given a file name
    // instead, so their lambdas capture nothing.
    const Case cases[] = {
        {"Job Status",
         [this] {
             return reporting::write_job_status_report(
                 to_file(kToday), {.tagged = {true, true, true, true, true}, .fiscal_year = 1994});
         }},
        {"Work On-hand",
         [this] { return reporting::write_work_report(to_file(kToday), {.type = reporting::WorkReportType::kOnHand}); }},
        {"WIP schedule",
         [this] {
             return reporting::write_wip_schedule(
                 to_file(kToday), {.work = {.type = reporting::WorkReportType::kOnHand}, .as_of = kToday});
         }},
        {"job export", [] { return reporting::export_job_lines("JOBS.CSV"); }},
        {"history export", [] { return reporting::export_history("HISTORY.CSV"); }},
    };
    // A copy of the real store with only the step replaced, so opening, reading by key and the
    // rest work as usual and the failure can come only from the walk.
    data::JobStore failing = data::keyfile_store();
    failing.step_walk = step_walk_failing_part_way;
    for (const Case& c : cases) {
        // Fails at the first read, after one line, and further into the job lines, since a report
        // may handle its first read apart from the following ones.
        for (const int steps : {0, 1, 3}) {
            data::install_job_store(failing);
            steps_before_the_failure = steps;
            const reporting::ReportOutcome out = c.write();
            // Put back before the checks, so that neither the next write nor the fixture's
            // clean-up goes through the failing store.
            data::install_job_store(data::keyfile_store());
            EXPECT_FALSE(out.ok) << c.report << " failing at step " << steps;
            EXPECT_EQ(out.message, "The job book cannot be read: error " +
                                       std::to_string(base::status_number(base::Status::kShortTransfer)))
                << c.report << " failing at step " << steps;
        }
        steps_before_the_failure = -1;
        // The same writer on the same data must succeed with the real store; otherwise the
        // failures above could have had another cause.
        const reporting::ReportOutcome whole = c.write();
        EXPECT_TRUE(whole.ok) << c.report << ": " << whole.message;
    }
}

// Leaves the record untouched and returns only the status, so a caller that ignores the status has
// nothing but its own initial values to show.
base::Status read_history_failing(const std::string&, data::HistoryRecord&) { return base::Status::kShortTransfer; }

// A history that cannot be read is told, never shown as months without bids.
TEST_F(JobReports, AHistoryThatCannotBeReadIsToldNotShownEmpty) {
    add_jobs();
    const std::string told =
        "The job book cannot be read: error " + std::to_string(base::status_number(base::Status::kShortTransfer));
    struct Case {
        const char* report;
        std::function<reporting::ReportOutcome()> write;
    };
    const Case cases[] = {
        {"Bid Sheet", [this] { return reporting::write_bid_sheet_report(to_file(kToday), {.fiscal_year = 1994}); }},
        {"Daily Activity",
         [this] {
             return reporting::write_daily_activity_report(to_file(kToday),
                                                           reporting::proposed_carry_over_period(kToday));
         }},
        {"Bid History",
         [] {
             // The history returns its data with a text instead of an outcome: unread is empty on
             // success and holds the reason otherwise. It is wrapped here so that one loop can
             // check all three.
             const reporting::BidHistory h = reporting::bid_history(1994);
             return reporting::ReportOutcome{.ok = h.unread.empty(), .message = h.unread};
         }},
    };
    data::JobStore failing = data::keyfile_store();
    failing.read_history = read_history_failing;
    for (const Case& c : cases) {
        data::install_job_store(failing);
        const reporting::ReportOutcome out = c.write();
        data::install_job_store(data::keyfile_store());
        EXPECT_FALSE(out.ok) << c.report;
        EXPECT_EQ(out.message, told) << c.report;
        const reporting::ReportOutcome whole = c.write();
        EXPECT_TRUE(whole.ok) << c.report << ": " << whole.message;
    }
}

}  // namespace

namespace {

// The reports on LPT1, a capture queue of a private print server: the
// queue gets the disk file's bytes, and the paper is ejected at the end.
class JobReportsOnQueue : public JobReports {
protected:
    // Declared before env and therefore destroyed after it, so the environment setting ends while
    // the server it names still exists.
    test_support::CupsServer server{{"LPT1"}};
    std::optional<ScopedEnv> env;

    void SetUp() override {
        JobReports::SetUp();
        // A skip in SetUp() returns at once and the test body does not run. The socket is known
        // only with a running server, which is why env is optional and filled afterwards.
        if (!server.running()) GTEST_SKIP() << server.not_running_reason();
        env.emplace("CUPS_SERVER", server.socket().c_str());
        // The array counts from 0 and the ports from 1, so entry 0 is LPT1.
        data::settings().lpt[0] = {.kind = os::PrinterKind::kQueue, .target = "LPT1"};
    }
};

TEST_F(JobReportsOnQueue, PrinterGetsTheDiskFileBytes) {
    add_jobs();
    struct Case {
        const char* report;
        std::function<reporting::ReportOutcome(const reporting::ReportSetting&)> write;
        // What a printer gets after the disk file's last byte: the form
        // feed of the end line, unless the report ends with one everywhere.
        const char* printer_end;
    };
    const Case cases[] = {
        {"Work (combined, 210 columns)",
         [](const reporting::ReportSetting& s) {
             // Set inside the case, so the printed and the filed run both have it. The font is
             // global and remains active for the cases that follow, again for both of their runs.
             data::active_font = report_test::test_font("\x1BP\x0F");
             return reporting::write_work_report(
                 s, {.type = reporting::WorkReportType::kCombined, .fiscal_year = 1994});
         },
         ""},
        {"Bid Sheet",
         [](const reporting::ReportSetting& s) {
             return reporting::write_bid_sheet_report(s, {.fiscal_year = 1994});
         },
         "\f"},
        {"Job Status",
         [](const reporting::ReportSetting& s) {
             return reporting::write_job_status_report(
                 s, {.tagged = {true, true, true, true, true}, .fiscal_year = 1994});
         },
         ""},
    };
    for (const Case& c : cases) {
        reporting::ReportSetting printer = to_file(kToday);
        // Only the device name differs from the disk setting; date and all other values are the
        // same, so a difference in the bytes comes from the destination.
        printer.device_name = "LPT1:";
        const reporting::ReportOutcome printed = c.write(printer);
        ASSERT_TRUE(printed.ok) << c.report << ": " << printed.message;
        const reporting::ReportOutcome filed = c.write(to_file(kToday));
        ASSERT_TRUE(filed.ok) << c.report << ": " << filed.message;
        const std::string file_bytes = written();
        const auto job = server.next_job("LPT1");
        ASSERT_TRUE(job.has_value()) << c.report << " never reached the queue";
        // Compared with == so that a mismatch prints the report's name and not two whole reports
        // full of control codes.
        EXPECT_TRUE(job->bytes == file_bytes + c.printer_end) << c.report;
        // Holds for both kinds of ending: a report whose file already ends with a form feed gets
        // no second one, which would eject an empty sheet.
        EXPECT_EQ(job->bytes.back(), reporting::kFormFeed) << c.report;
        // The raw format makes CUPS pass the bytes on unfiltered, which the printer codes in them
        // need.
        EXPECT_EQ(job->format, "application/vnd.cups-raw") << c.report;
    }
}

}  // namespace
