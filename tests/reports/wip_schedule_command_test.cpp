// Reports / WIP Schedule: on the menu with jobs and no printer, its screen
// pages headless (the pause after a full page, the totals), and the disk
// file in the CSV form for a name ending in ".csv".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/config.h"
#include "reporting/report_fixture.h"
#include "reporting/wip_schedule.h"
#include "reports/report_commands.h"
#include "reports/report_screen.h"
#include "shell/dispatch.h"
#include "shell/main_loop.h"
#include "shell/menus.h"
#include "shell/program_state.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

namespace hl = platform::headless;
using report_test::Line;

constexpr int kWipItem = 5;
constexpr reporting::ReportDate kToday{5, 15, 1994};

class WipScheduleCommand : public report_test::ReportFiles {
protected:
    void SetUp() override {
        ReportFiles::SetUp();
        hl::reset();
        hl::set_date(kToday.month, kToday.day, kToday.year);
        platform::fill_colour_table(platform::colour_table);
        data::current_fiscal_year = 1994;
        // Fifteen jobs under way: one screen page holds thirteen.
        for (int n = 1; n <= 15; ++n) {
            char code[8];
            std::snprintf(code, sizeof code, "W94%03d0", n);
            add({Line{code,
                      "Job " + std::to_string(n),
                      'Y',
                      1000000 + 100000 * n,
                      1,
                      2,
                      1994,
                      {0, 300000 * (n % 4), 100000 * n, 0, 200000 * (n % 3), 150000}}});
        }
        add(
            {Line{"W94099"
                  "0",
                  "No estimate yet", 'Y', 500000, 3, 4, 1994}});
        shell::command_table() = reports::report_menu_commands();
    }
    void TearDown() override {
        shell::reset_command_table();
        ReportFiles::TearDown();
    }
};

// The screen form page by page, read back as 25 lines at each pause and at
// the end.
TEST_F(WipScheduleCommand, ScreenPages) {
    std::string pages;
    const auto take_page = [&pages] {
        pages += hl::screen_text();
        pages += "\n----\n";
    };
    reporting::ReportScreen screen = reports::report_screen();
    screen.continue_or_cancel = [&] {
        take_page();
        return true;
    };
    const reporting::ReportSetting setting{
        .device_name = "SCRN:", .screen = screen, .owner_name = data::settings().owner_name, .today = kToday};
    const reporting::ReportOutcome out = reporting::write_wip_schedule(
        setting, {.work = {.type = reporting::WorkReportType::kOnHand}, .as_of = {4, 30, 1994}});
    ASSERT_TRUE(out.ok) << out.message;
    take_page();
    report_test::expect_golden("wip_screen.txt", pages);
}

// Type on hand, the date proposed, the disk file "WIP.CSV": the CSV form,
// as the generator writes it.
TEST_F(WipScheduleCommand, DiskFileNamedCsvGetsTheCsvForm) {
    for (const int key :
         {platform::kEnter, platform::kEnter, platform::kDown, platform::kDown, platform::kEnter})
        hl::push_key(key);
    hl::push_keys("WIP.CSV");
    hl::push_key(platform::kEnter);
    shell::dispatch(shell::kReportsMenu, kWipItem);
    EXPECT_EQ(hl::pending_events(), 0);
    const std::string menu = test_support::read_file(dir / "WIP.CSV");
    reporting::ReportSetting setting = to_file(kToday);
    setting.form = reporting::ReportForm::kCsv;
    ASSERT_TRUE(reporting::write_wip_schedule(
                    setting, {.work = {.type = reporting::WorkReportType::kOnHand, .fiscal_year = 1994},
                              .as_of = kToday})
                    .ok);
    EXPECT_TRUE(menu == written());
    EXPECT_EQ(menu.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(menu.find("\r\n1994-05-15,total,,,Total,16,"), std::string::npos) << menu;
}

// The fifth item is on once lines are on file, printer or not; the four
// designed reports still need the printer, and keep their texts and letters.
TEST(WipScheduleMenu, OnWithLinesWithoutAPrinter) {
    shell::command_table() = reports::report_menu_commands();
    shell::reset_program_state();
    widgets::MenuTables defined;
    shell::read_menu_definitions(defined);
    EXPECT_EQ(defined.counts[shell::kReportsMenu], 6) << "the Bid History after it";
    EXPECT_EQ(defined.texts[shell::kReportsMenu][kWipItem], "WIP Schedule");
    EXPECT_EQ(defined.hot[shell::kReportsMenu][kWipItem], 2) << "I: the other items hold D, J, S and W";
    for (const int lines : {1, 0}) {
        data::reset_config();
        data::record_counts.lines = lines;
        widgets::MenuTables t = defined;
        shell::set_enabled_flags(t, defined);
        EXPECT_EQ(t.enabled[shell::kReportsMenu][kWipItem], lines);
        for (int item = 1; item < kWipItem; ++item)
            EXPECT_EQ(t.enabled[shell::kReportsMenu][item], 0) << item;
    }
    data::reset_config();
    data::record_counts = {};
    shell::reset_command_table();
}

}  // namespace
