/*
 * Runs the shell's start-up, menu loop and exit on a headless screen and checks the calls made,
 * the text and attributes shown and the exit code. Keys are queued before run_program is called;
 * when a wait finds the queue empty, ScriptExhausted is thrown and the screen can be examined as
 * it stood at that wait. The data steps are replaced by lambdas that write a word to g_calls, so
 * their order can be compared as a list. Other tests call dispatch, the flag setter or the
 * painters directly.
 */
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/month_name.h"
#include "data/config.h"
#include "os/program_path.h"
#include "shell/desktop.h"
#include "shell/dispatch.h"
#include "shell/program_state.h"
#include "shell/startup_steps.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

std::vector<std::string> g_calls;

class MainLoop : public ::testing::Test {
protected:
    // The screen, command table, configuration and data steps outlive a test, so they are reset
    // first. The lambdas must go in after reset_data_steps, which would otherwise undo them.
    void SetUp() override {
        hl::reset();
        shell::reset_program_state();
        shell::reset_data_steps();
        shell::reset_command_table();
        data::reset_config();
        g_calls.clear();
        auto& d = shell::data_steps();
        d.load_configuration = [] { g_calls.push_back("load"); };
        d.start_index_manager = [] { g_calls.push_back("btinit"); };
        d.open_job_files = [] {
            g_calls.push_back("open");
            return true;
        };
        d.count_records = [] { g_calls.push_back("count"); };
        d.close_job_files = [] { g_calls.push_back("close"); };
        d.end_index_manager = [] { g_calls.push_back("btend"); };
        d.show_exit_screen = [] { g_calls.push_back("exit screen"); };
        d.save_configuration = [] { g_calls.push_back("save"); };
        // What counts here is the directory: with_fkey_list writes fkey.lst beside this path, and
        // without that file run_program stops early with 1.
        os::set_program_path((dir / "ledgerwick").string());
    }
    void TearDown() override { os::set_program_path(""); }

    void with_fkey_list() { test_support::write_file(dir / "fkey.lst", "\"1\",\"F1\",\"Accept\",1\n"); }

    bool screen_has(const std::string& utf8) { return hl::screen_text().find(utf8) != std::string::npos; }

    test_support::TempDir dir;
};

TEST_F(MainLoop, MissingFkeyListStopsBeforeAnyDataFile) {
    hl::push_key(kEnter);
    EXPECT_EQ(shell::run_program(), 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"load"});
    // The Ok box is gone again; the start-up box it covered is back.
    EXPECT_TRUE(screen_has("Ledgerwick  1.2f"));
    ASSERT_FALSE(hl::sounds().empty());
    EXPECT_EQ(hl::sounds()[0].frequency_hz, 1356);  // the box's tick
}

TEST_F(MainLoop, MissingFkeyListMessage) {
    // Looked at while the box waits for its key.
    EXPECT_THROW(shell::run_program(), hl::ScriptExhausted);
    EXPECT_TRUE(screen_has("FKEY.LST is not on the disk.")) << hl::screen_text();
    // SetUp gave a host path, but the program keeps its directory in DOS form, with a drive in
    // front and a backslash at the end.
    EXPECT_EQ(shell::program_dir.substr(0, 2), "C:");
    EXPECT_EQ(shell::program_dir.back(), '\\');
}

TEST_F(MainLoop, StartUpLoopAndExitInOrder) {
    with_fkey_list();
    // f opens File, End goes to its last item, Exit, and Enter takes it. The command table is
    // empty here, so Exit has to work without an entry.
    hl::push_keys("f");
    hl::push_key(kEnd);
    hl::push_key(kEnter);
    EXPECT_EQ(shell::run_program(), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"load", "btinit", "open", "count", "close", "btend",
                                                 "exit screen", "save"}));
    EXPECT_EQ(hl::pending_events(), 0u);
    EXPECT_TRUE(screen_has("        0 Jobs on file │         0 lines on file"));
    EXPECT_TRUE(screen_has("│ 06-15-2026"));
    EXPECT_TRUE(screen_has("Printer or fonts not set-up ── choose Preferences/Printer"));
    EXPECT_EQ(hl::attr_at(24, 39), shell::hint_attr());
    EXPECT_EQ(hl::attr_at(24, 51), shell::hint_attr());
    EXPECT_TRUE(fast_screen_copies);
    EXPECT_EQ(mouse_present, -1);
}

TEST_F(MainLoop, DesktopWhileTheBarWaits) {
    with_fkey_list();
    EXPECT_THROW(shell::run_program(), hl::ScriptExhausted);  // look while it waits
    EXPECT_EQ(hl::screen_line(1).substr(0, 11), "Ledgerwick ");
    EXPECT_EQ(hl::attr_at(1, 1), shell::title_attr());
    EXPECT_EQ(hl::screen_line(2), shell::menu_bar_line());
    // The mask compares foregrounds only: File, at column 3, is the current menu and has
    // background 0, so its whole byte can differ from the others. The next two checks take it and
    // column 9 in full.
    for (int col : {3, 9, 15, 24, 74}) EXPECT_EQ(hl::attr_at(2, col) & 0x0F, colour_table[2][5] & 0x0F);
    EXPECT_EQ(hl::attr_at(2, 3), (colour_table[2][5] & 0x0F) | 0x00);  // File is current: selected 07h
    EXPECT_EQ(hl::attr_at(2, 9), colour_table[2][5]);
    EXPECT_EQ(hl::attr_at(2, 10), colour_table[2][4]);
    EXPECT_FALSE(screen_has("1.2f"));  // the title line cleared the start-up box
    EXPECT_FALSE(cursor().visible) << "no text cursor on the menu screen";
}

TEST_F(MainLoop, CgaTurnsFastScreenCopiesOff) {
    with_fkey_list();
    hl::set_adapter(2);
    hl::push_keys("fx");
    shell::run_program();
    EXPECT_FALSE(fast_screen_copies);
}

TEST_F(MainLoop, EnabledFlags) {
    struct Case {
        const char* what;
        bool commands;
        int lines;
        int font;  // the title font record; the others are set
        // Format floppies, General Information, Costs & Estimates, Daily Activity, Exit
        int want[5];
    };
    const Case cases[] = {
        {"nothing built", false, 5, 1, {0, 0, 0, 0, 1}},
        {"no records", true, 0, 1, {0, 1, 0, 0, 1}},
        {"records, printer ready", true, 3, 1, {1, 1, 1, 1, 1}},
        {"records, font missing", true, 3, 0, {1, 1, 1, 0, 1}},
        {"records, soft font", true, 3, -1, {1, 1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        // Called again for each case, because the 45 commands pushed by one case would otherwise
        // still be in the table for the next.
        SetUp();
        if (c.commands)
            for (int m = 1; m <= 5; ++m)
                for (int i = 1; i <= 9; ++i) shell::command_table().push_back({m, i, [] {}, nullptr});
        data::record_counts.lines = c.lines;
        data::program_config.printer = 1;
        data::program_config.report_font.record = 1;
        data::program_config.wide_font.record = 1;
        data::program_config.title_font.record = static_cast<std::int16_t>(c.font);
        widgets::MenuTables defined, t;
        // The definitions are read once and copied; set_enabled_flags writes its result to t,
        // which is the table examined below. The entries of got must stand in the same order as
        // those of want.
        shell::read_menu_definitions(defined);
        t = defined;
        shell::set_enabled_flags(t, defined);
        int got[5] = {t.enabled[1][3], t.enabled[2][1], t.enabled[2][2], t.enabled[3][1], t.enabled[1][10]};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(got[k], c.want[k]) << c.what << " #" << k;
        // Item 4 of menu 1 has a command in all cases but the first, so this shows that a
        // separator is not switched on by a table entry.
        EXPECT_EQ(t.enabled[1][4], 0) << "separators stay off";
    }
}

TEST_F(MainLoop, PrinterHintOnlyForAZeroRecord) {
    // The painters are called without run_program here, so the colour table has to be filled by
    // hand.
    fill_colour_table(colour_table);
    data::program_config.printer = 1;
    data::program_config.report_font.record = 1;
    data::program_config.wide_font.record = 1;
    data::program_config.title_font.record = -1;  // a soft font: no hint, reports still off
    shell::paint_title_line();
    shell::paint_status_lines();
    EXPECT_FALSE(screen_has("Printer or fonts"));
    EXPECT_FALSE(data::printer_ready());
}

// Counts up to seven digits stand in their fields, a million without the
// overflow mark; the date keeps its place.
TEST_F(MainLoop, StatusLineCountsJobsAndLines) {
    struct Case {
        std::int32_t jobs;
        std::int32_t lines;
        const char* shown;
    };
    const Case cases[] = {
        {3, 1234, "        3 Jobs on file │     1,234 lines on file"},
        {250000, 1000000, "  250,000 Jobs on file │ 1,000,000 lines on file"},
        {9999999, 9999999, "9,999,999 Jobs on file │ 9,999,999 lines on file"},
    };
    shell::data_steps().count_records = [] {};
    for (const Case& c : cases) {
        data::record_counts.lines = c.lines;
        data::record_counts.jobs = c.jobs;
        shell::paint_status_lines();
        // In CP437 each cell is one byte, so substr counts columns; in UTF-8 the bar alone takes
        // three bytes. The counts fill columns 1 to 48: 9,999,999 uses its nine-column field
        // completely, while 3 gets eight spaces before it. Twenty spaces follow, which puts the
        // second bar at column 69.
        const std::string row = base::to_cp437(hl::screen_line(25));
        EXPECT_EQ(row.substr(0, 48), base::to_cp437(c.shown));
        EXPECT_EQ(row.substr(48, 21), std::string(20, ' ') + base::to_cp437("│")) << row;
    }
}

TEST_F(MainLoop, DispatchSavesAndRestoresTheScreen) {
    // Each row gets its own letter, b to z, and its own attribute, so a row restored in the wrong
    // place or with the wrong colour makes the comparison fail.
    for (int r = 1; r <= 25; ++r) write_text(std::string(80, static_cast<char>('a' + r)), r, 1, r);
    // A copy by value: the command below overwrites the live screen, which is then compared with
    // this.
    Screen before = video();
    shell::command_table().push_back({2, 1,
                                      [] {
                                          fill_rect(kWholeScreen, '#', 0x4F);
                                          g_calls.push_back("general");
                                      },
                                      nullptr});
    shell::dispatch(2, 1);
    EXPECT_EQ(video(), before);
    EXPECT_EQ(g_calls.back(), "general");
    shell::dispatch(2, 2);  // not built: nothing happens
    EXPECT_EQ(video(), before);
}

TEST_F(MainLoop, PreferencesKeepOrDiscardTheChanges) {
    // A preferences entry leaves the plain command null and supplies a function that returns the
    // closing key. F1 leads to a save; Esc leads to a load, which brings back the stored
    // configuration in place of the edits.
    shell::command_table().push_back({4, 1, nullptr, [] { return kF1; }});
    shell::command_table().push_back({4, 2, nullptr, [] { return static_cast<int>(kEsc); }});
    shell::dispatch(4, 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"save"});
    shell::dispatch(4, 2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"save", "load"}));
}

TEST_F(MainLoop, ChosenCommandRunsAndTheLoopReopensItsMenu) {
    with_fkey_list();
    shell::command_table().push_back({2, 1, [] { g_calls.push_back("general"); }, nullptr});
    hl::push_keys("jg");    // Jobs / General Information
    hl::hold_until_idle();  // past the flash of the chosen item
    hl::push_key(kLeft);    // the bar opens on Jobs again: Left goes to File
    hl::push_key(kDown);
    hl::push_key(kEnd);
    hl::push_key(kEnter);
    EXPECT_EQ(shell::run_program(), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "general"), 1);
    // One count belongs to start-up and the second follows the command, so the status line can
    // show records the command added or removed.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "count"), 2);
}

TEST(MonthName, TwelveNamesAndNothingElse) {
    const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    // Months count from 1 and the array from 0, hence n - 1. The values 0 and 13 below are the
    // nearest ones outside the range.
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(base::month_name(n), names[n - 1]);
    EXPECT_EQ(base::month_name(0), "");
    EXPECT_EQ(base::month_name(13), "");
}

}  // namespace
