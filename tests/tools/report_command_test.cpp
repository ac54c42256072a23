/*
 * Runs the built lwtool as a separate process and compares what its report command does with the
 * reporting functions called in this process. The first test builds a small job directory, keeps
 * the bytes each generator writes, closes the files and then expects the same bytes from lwtool.
 * It also expects exit status 2 for bad arguments and 1 when there is no history. The other two
 * tests follow --port, through ledgerwick.ini, to a print queue, a device or a file, and check
 * that a refused port leaves nothing printed and nothing overwritten. Each test works in temporary
 * directories of its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/status.h"
#include "data/config.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "reporting/bid_sheet_report.h"
#include "reporting/daily_activity_report.h"
#include "reporting/job_status_report.h"
#include "reporting/wip_schedule.h"
#include "reporting/work_report.h"
#include "support/cups_server.h"
#include "support/run_command.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using test_support::CommandRun;

// The arguments go into the command line as they stand, unquoted, so a path put in them must hold
// no blanks or shell characters.
CommandRun lwtool(const std::string& args) {
    return test_support::run_command(std::string(LW_BINARY_DIR) + "/app/lwtool " + args);
}

// The bid is multiplied by 100 on its way into Money, so 125000 is stored as 12500000. The day is
// the 3rd for every job; only month and year are narrowed from the caller's int.
data::JobRecord job(const std::string& code, char status, std::int64_t bid_cents, int month, int year) {
    data::JobRecord r;
    r.code = code;
    r.description = data::padded_text("Job " + code, data::kDescriptionSize);
    r.status = status;
    r.bid = base::Money{bid_cents * 100};
    r.month = static_cast<std::int16_t>(month);
    r.day = 3;
    r.year = static_cast<std::int16_t>(year);
    return r;
}

// lwtool's report is the menu's: the same generator on the same answers,
// with the configuration, printer, fonts and owner of the directory.
TEST(ReportCommand, WritesWhatTheMenuWritesAndRefusesBadAnswers) {
    test_support::TempDir dir;
    // The owner reaches both sides from this file: here through load_settings into owner_name, in
    // lwtool through the directory it is given.
    test_support::write_file(dir / "ledgerwick.ini", "owner = Ann Smith Building Co.\n");
    test_support::write_file(dir / "PRINTER.DAT", test_support::read_file(std::string(LW_SOURCE_DIR) +
                                                                          "/tests/data/data/PRINTER.DAT"));
    {
        // The data calls below name no directory and work in the current one, so the change must
        // come before save_config and last until the menu's reports are read back.
        test_support::ChangeDir cd{dir.path()};
        // The 24-pin dot matrix with Pica for the reports and Condensed
        // 17 cpi for the 210-column Work report.
        data::reset_config();
        data::program_config.printer = 1;
        data::program_config.printer_id = "DOT024";
        data::program_config.report_font.record = 2;
        data::program_config.report_font.size = 10;
        data::program_config.wide_font.record = 4;
        data::program_config.wide_font.size = 17;
        // Saved to disk because lwtool is another process and can't see program_config; the fonts
        // and printer set above reach it only through the file.
        ASSERT_EQ(data::save_config(), base::Status::kOk);
        ASSERT_EQ(keyfile::start_index_manager(3, 2), base::Status::kOk);
        ASSERT_EQ(data::open_job_files().status, base::Status::kOk);
        // Three statuses in two months: a report limited to Y and P has a job to leave out, the C
        // one.
        for (const data::JobRecord& r : {job("W94001"
                                             "0",
                                             'Y', 125000, 1, 1994),
                                         job("W94002"
                                             "0",
                                             'P', 50000, 3, 1994),
                                         job("W94003"
                                             "0",
                                             'C', 99999, 3, 1994)}) {
            ASSERT_EQ(data::add_line(r), base::Status::kOk);
        }
        // Forget the values set by hand, so that the menu's side also works from what the files
        // give back, as lwtool will.
        data::reset_config();
        data::reset_settings();
        static_cast<void>(data::load_settings());
        ASSERT_EQ(data::load_config(""), std::vector<std::string>{});
        // The date here must be the one passed as --date below, 05/15/1994, or the two sides would
        // work from different days. MENU.TXT lands in the temporary directory, which is the
        // current one.
        const reporting::ReportSetting setting{.device_name = "MENU.TXT",
                                               .screen = {},
                                               .colours = {},
                                               .owner_name = data::settings().owner_name,
                                               .today = {5, 15, 1994}};
        reporting::ReportSetting csv = setting;
        csv.form = reporting::ReportForm::kCsv;
        // Pairs a command line with the generator call it must equal. Options left out of args are
        // spelled out in the call, which pins lwtool's defaults.
        struct Case {
            std::string args;
            std::function<reporting::ReportOutcome()> menu;
        };
        const Case cases[] = {
            {"daily",
             [&] {
                 // The command names no range, so for 05/15/1994 lwtool has to arrive at the same
                 // output as January to April 1994.
                 return reporting::write_daily_activity_report(setting, {{1, 1994}, {4, 1994}});
             }},
            {"status --statuses YP",
             [&] {
                 // The letters YP must come out as the second and fourth of the five tags,
                 // whatever order they are typed in. The fiscal year isn't on the command line and
                 // has to follow from the date.
                 return reporting::write_job_status_report(
                     setting, {.tagged = {false, true, false, true, false}, .fiscal_year = 1994});
             }},
            {"bidsheet --fiscal-year 1994",
             [&] { return reporting::write_bid_sheet_report(setting, {.fiscal_year = 1994}); }},
            {"work --type combined --fiscal-year 1994",
             [&] {
                 // Stays alive until the report is written. The two printed combined reports are
                 // made under it, the CSV ones without it.
                 const data::WideReportFont wide("");
                 return reporting::write_work_report(
                     setting, {.type = reporting::WorkReportType::kCombined, .fiscal_year = 1994});
             }},
            {"wip --type combined --fiscal-year 1994 --as-of 04/30/1994",
             [&] {
                 const data::WideReportFont wide("");
                 return reporting::write_wip_schedule(
                     setting, {.work = {.type = reporting::WorkReportType::kCombined, .fiscal_year = 1994},
                               .as_of = {4, 30, 1994}});
             }},
            {"wip --type on-hand --csv",
             [&] {
                 // No --as-of is given in this case, so the expected day is the --date of the run,
                 // 05/15/1994.
                 return reporting::write_wip_schedule(
                     csv, {.work = {.type = reporting::WorkReportType::kOnHand}, .as_of = {5, 15, 1994}});
             }},
            {"daily --csv",
             [&] {
                 return reporting::write_daily_activity_report(csv, {{1, 1994}, {4, 1994}});
             }},
            {"status --csv --statuses YP",
             [&] {
                 return reporting::write_job_status_report(
                     csv, {.tagged = {false, true, false, true, false}, .fiscal_year = 1994});
             }},
            {"bidsheet --fiscal-year 1994 --csv",
             [&] { return reporting::write_bid_sheet_report(csv, {.fiscal_year = 1994}); }},
            {"work --type completed --csv",
             [&] {
                 return reporting::write_work_report(
                     csv, {.type = reporting::WorkReportType::kCompleted, .fiscal_year = 1994});
             }},
        };
        std::vector<std::pair<std::string, std::string>> menu_bytes;
        for (const Case& c : cases) {
            ASSERT_TRUE(c.menu().ok);
            // Read at once, since the next case writes to the same MENU.TXT.
            menu_bytes.emplace_back(c.args, test_support::read_file(dir / "MENU.TXT"));
        }
        // The files are the program's alone while it has them open.
        base::ignore_status(data::close_job_files());
        base::ignore_status(keyfile::end_index_manager());
        data::reset_config();
        data::reset_settings();
        for (const auto& [args, bytes] : menu_bytes) {
            // The directory goes between the report's name and its options. "status --statuses YP"
            // splits at 6 into "report status DIR --statuses YP"; plain "daily" has no blank, so
            // substr takes the whole word and no options are added.
            const std::size_t blank = args.find(' ');
            const CommandRun r =
                lwtool("report " + args.substr(0, blank) + " " + dir.str() +
                       (blank == std::string::npos ? "" : args.substr(blank)) + " --date 05/15/1994 --out -");
            EXPECT_EQ(r.status, 0) << args << r.output;
            // With --out - the report is the command's output, so one extra message there would
            // fail the comparison.
            EXPECT_EQ(r.output, bytes) << args;
        }
    }
    // The directory is a good one with jobs in it, so status 2 must come from the arguments: an
    // unknown status, type or report, an impossible date, a missing --type, two outputs at once,
    // or an option given twice.
    for (const char* refused :
         {"status DIR --statuses PX", "daily DIR --from 13/1994", "bidsheet DIR --fiscal-year 94x",
          "daily DIR --date 02/30/1994", "work DIR --type halfway", "weekly DIR",
          "wip DIR --type on-hand --as-of 13/01/1994", "wip DIR --fiscal-year 1994",
          "wip DIR --type on-hand --csv --port LPT1", "bidsheet DIR --csv --csv"}) {
        std::string args = refused;
        // Every entry must contain DIR; without it find gives npos and replace throws.
        args.replace(args.find("DIR"), 3, dir.str());
        EXPECT_EQ(lwtool("report " + args).status, 2) << refused;
    }
    test_support::TempDir empty;
    // A sample of 0 lines gives a directory that opens but has no jobs. The command itself is
    // valid, hence status 1 below and not 2.
    EXPECT_EQ(lwtool("sample " + empty.str() + " 0").status, 0);
    const CommandRun none = lwtool("report daily " + empty.str() + " --date 05/15/1994");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("There is no history on which to report."), std::string::npos);
}

}  // namespace

namespace {

// --port asks the port the menu's question before it prints: a port that is
// not ready gives its reason and exit status 1, and nothing is printed.
TEST(ReportCommand, PortThatIsNotReadyGetsNoJob) {
    test_support::CupsServer server{{"LPT2"}};
    if (!server.running()) GTEST_SKIP() << server.not_running_reason();
    // lwtool inherits this variable and so talks to the test's own server. It has to be set before
    // the first print and stay set to the end.
    const ScopedEnv env("CUPS_SERVER", server.socket().c_str());
    test_support::TempDir dir;
    ASSERT_EQ(lwtool("sample " + dir.str() + " 40").status, 0);
    // LPT2 isn't mentioned here, and still prints to the queue of that name. LPT1 and LPT3 are the
    // two ports that fail without any queue being touched.
    test_support::write_file(dir / "ledgerwick.ini", "lpt1 = /dev/usb/lp-missing\nlpt3 = none\n");
    const auto print = [&](const char* port) {
        return lwtool("report bidsheet " + dir.str() + " --port " + port);
    };
    // One good print first: it shows that next_job does see a job, which gives the later checks
    // for no job their meaning, and it takes that job out of the way.
    CommandRun r = print("LPT2");
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(server.next_job("LPT2")) << "a ready queue gets the report";
    struct Case {
        const char* what;
        const char* admin;  // what is done to the queue first
        const char* port;
        const char* reason;
    };
    // Reasons are searched for as parts of the output. The first one spells out the message from
    // the program's name to the newline, the others just the part that differs.
    for (const Case& c : {
             Case{"stopped", "cupsdisable LPT2", "LPT2",
                  "lwtool: LPT2: is not ready, nothing was printed: the "
                  "CUPS queue \"LPT2\" is stopped\n"},
             Case{"rejecting", "cupsreject LPT2", "LPT2", "the CUPS queue \"LPT2\" is not accepting jobs\n"},
             Case{"unmapped", nullptr, "LPT3",
                  "LPT3: is not ready, nothing was printed: no printer is set up"},
             Case{"device missing", nullptr, "LPT1", "the device /dev/usb/lp-missing is missing"},
         }) {
        SCOPED_TRACE(c.what);
        if (c.admin != nullptr) {
            // Undo the case before: without this the queue stopped in the first case would still
            // be stopped in the second, and the wrong reason would be given.
            ASSERT_EQ(server.admin("cupsenable LPT2").status, 0);
            ASSERT_EQ(server.admin("cupsaccept LPT2").status, 0);
            ASSERT_EQ(server.admin(c.admin).status, 0);
        }
        r = print(c.port);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        // Absence can only be shown by waiting, so the wait is kept to 300 ms; a passing case
        // spends all of it.
        EXPECT_FALSE(server.next_job("LPT2", std::chrono::milliseconds(300)));
    }
}

}  // namespace

namespace {

// A port the settings send to a file prints to it, but never over one of
// the data directory's own files.
TEST(ReportCommand, PortMappedToADataFilePrintsNothing) {
    test_support::TempDir dir;
    ASSERT_EQ(lwtool("sample " + dir.str() + " 40").status, 0);
    test_support::write_file(dir / "ledgerwick.ini",
                             "lpt1 = " + dir.str() + "/lpt1.prn\nlpt2 = " + dir.str() + "/JobNdx.KTB\n");
    // The plain file comes first, to show that a port mapped to a file isn't refused as such.
    CommandRun r = lwtool("report bidsheet " + dir.str() + " --port LPT1");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(test_support::read_file(dir / "lpt1.prn").find("Summarized Monthly Bid Sheet"),
              std::string::npos);
    // Taken just before the refused print, so that any difference afterwards is that command's
    // doing.
    const std::string index = test_support::read_file(dir / "JobNdx.KTB");
    r = lwtool("report bidsheet " + dir.str() + " --port LPT2");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(
        r.output.find("LPT2: goes to " + dir.str() + "/JobNdx.KTB, one of the data directory's own files"),
        std::string::npos)
        << r.output;
    // The message alone would not show that the index was left as it was; a file opened for
    // writing could have been cut short before the refusal.
    EXPECT_EQ(test_support::read_file(dir / "JobNdx.KTB"), index);
}

}  // namespace
