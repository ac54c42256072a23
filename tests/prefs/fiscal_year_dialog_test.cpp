// The "Fiscal Year" dialog driven by keys and clicks as a user drives it:
// what it shows, what it takes and refuses, and the key it ends with.
#include "prefs/fiscal_year_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "data/config.h"
#include "dialog_test.h"
#include "os/directories.h"
#include "shell/program_state.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"

namespace {

using namespace platform;
using namespace dialog_test;

// Starts each test with July as the first month, offset 0 and the letter W, on the date the base
// class sets, 15 August 1994, which lies in fiscal year 1994. Tests with several cases call SetUp
// again for each, so that screen, key script and configuration start afresh.
class FiscalYearDialog : public PreferencesDialog {
protected:
    void SetUp() override {
        PreferencesDialog::SetUp();
        set_config(7, 0, "W");
    }

    static void set_config(int month, int offset, const std::string& letter) {
        data::program_config.first_month = static_cast<std::int16_t>(month);
        data::program_config.fiscal_offset = static_cast<std::int16_t>(offset);
        data::program_config.job_letter = letter;
        // Comes after the fields above because the fiscal year is worked out from them.
        int year = 0, m = 0;
        data::current_fiscal_year = data::fiscal_year_of(year, m);
    }
    // Use run when the script must end the dialog, and run_until_waiting to look at the screen
    // while it is still open.
    static int run() { return dialog_test::run(prefs::run_fiscal_year_dialog); }
    static void run_until_waiting() { dialog_test::run_until_waiting(prefs::run_fiscal_year_dialog); }
};

TEST_F(FiscalYearDialog, Layout) {
    run_until_waiting();
    // The frame takes columns 14 to 66. The values end at column 64: the month is at 63, the year
    // at 61 and the letter at 64, the cells whose colour later tests read to find the focus. 0x70
    // is the reverse of the normal 0x07.
    EXPECT_EQ(cells(6, 14, 53), "╔═╡Fiscal Year╞" + times(37, "═") + "╗");
    EXPECT_EQ(cells(7, 16, 49), "Beginning of fiscal year (01-12)" + times(14, "·") + " 07");
    EXPECT_EQ(cells(8, 16, 49), "7/1/1994 begins fiscal year" + times(18, "·") + "1994");
    EXPECT_EQ(cells(9, 14, 53), "║" + times(51, " ") + "║");
    EXPECT_EQ(cells(10, 16, 49), "Default job letter" + times(29, "·") + " W");
    EXPECT_EQ(cells(11, 14, 53), "╞" + times(51, "═") + "╡");
    EXPECT_EQ(cells(12, 16, 49), "  √ Ok  " + times(12, " ") + "X Cancel" + times(13, " ") + " ¡Help! ");
    EXPECT_EQ(cells(13, 14, 53), "╚" + times(51, "═") + "╝");
    EXPECT_EQ(hl::attr_at(7, 16), 0x07);
    EXPECT_EQ(hl::attr_at(7, 63), 0x70) << "the month is being edited";
    // The function-key bar of the fields.
    EXPECT_NE(hl::screen_line(24).find("Accept"), std::string::npos) << hl::screen_line(24);
    EXPECT_NE(hl::screen_line(24).find("Exit"), std::string::npos) << hl::screen_line(24);
}

TEST_F(FiscalYearDialog, ButtonColours) {
    struct Case {
        int adapter;
        int tick, cross;  // the √ of Ok and the X of Cancel
    };
    for (const Case c : {Case{4, 0x0A, 0x0C}, Case{0, 0x07, 0x07}}) {
        SetUp();
        // Set after SetUp, which resets the headless screen.
        hl::set_adapter(c.adapter);
        run_until_waiting();
        EXPECT_EQ(hl::attr_at(12, 18), c.tick) << c.adapter;
        EXPECT_EQ(hl::attr_at(12, 36), c.cross) << c.adapter;
        for (int col : {16, 17, 19, 23, 37, 43, 57, 59, 62, 64}) EXPECT_EQ(hl::attr_at(12, col), 0x07) << col;
        EXPECT_EQ(hl::attr_at(12, 58), 0x0F);
        EXPECT_EQ(hl::attr_at(12, 63), 0x0F);
    }
}

TEST_F(FiscalYearDialog, FiscalYearWithinOneYearOfThisOne) {
    struct Case {
        const char* typed;
        bool taken;
        int offset;
    };
    // The offset is the typed year less 1994, the year the dialog shows, and may be -1, 0 or 1.
    // 1996 would give 2, so it is refused and the offset stays 0.
    const Case cases[] = {{"1995", true, 1},  {"1994", true, 0},  {"1993", true, -1}, {"1997", false, 0},
                          {"1996", false, 0}, {"1992", false, 0}, {"0000", false, 0}};
    for (const Case& c : cases) {
        SetUp();
        keys({kTab});
        type(c.typed, {kEnter});
        run_until_waiting();
        EXPECT_EQ(data::program_config.fiscal_offset, c.offset) << c.typed;
        EXPECT_EQ(beeps(), 0) << c.typed << ": a refused year is edited again, silently";
        // Refused, the year is still being edited; taken, the letter is.
        EXPECT_EQ(hl::attr_at(8, 61), c.taken ? 0x07 : 0x70) << c.typed;
        EXPECT_EQ(hl::attr_at(10, 64), c.taken ? 0x70 : 0x07) << c.typed;
    }
}

TEST_F(FiscalYearDialog, NextYearsNamePutsAugustInIt) {
    // Tab goes from the month to the year, and F1 then accepts from the letter. August 1994 lies
    // in the year begun in July 1994; with offset 1 that year is called 1994 + 1.
    keys({kTab});
    type("1995", {kEnter, kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(data::program_config.fiscal_offset, 1);
    int year = 1994, month = 8;
    EXPECT_EQ(data::fiscal_year_of(year, month), 1995);
    EXPECT_EQ(data::current_fiscal_year, 1995) << "today, August 1994";
}

TEST_F(FiscalYearDialog, NewMonthResetsTheOffsetAndRedrawsRowEight) {
    // Starts with offset 1, so the 0 expected below can only come from the new month. Row 8 must
    // follow as well, since both its date and its year depend on what was changed.
    set_config(7, 1, "W");
    type("04", {kEnter});
    run_until_waiting();
    EXPECT_EQ(data::program_config.first_month, 4);
    EXPECT_EQ(data::program_config.fiscal_offset, 0);
    EXPECT_EQ(data::current_fiscal_year, 1994);
    EXPECT_EQ(cells(7, 63, 2), "04");
    EXPECT_EQ(cells(8, 16, 49), "4/1/1994 begins fiscal year" + times(18, "·") + "1994");
}

TEST_F(FiscalYearDialog, MonthsOutsideOneToTwelveAreRefused) {
    struct Case {
        std::vector<int> keys;
        int month;  // the first month afterwards
        bool refused;
    };
    // Two Del keys empty the field, which is refused like 13 and 00. The last case types the month
    // already stored, which is accepted and moves the focus on.
    const Case cases[] = {
        {{'1', '3', kEnter}, 7, true},   {{'0', '0', kEnter}, 7, true},  {{kDel, kDel, kEnter}, 7, true},
        {{'1', '2', kEnter}, 12, false}, {{'0', '1', kEnter}, 1, false}, {{'0', '7', kEnter}, 7, false},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        run_until_waiting();
        EXPECT_EQ(data::program_config.first_month, c.month);
        EXPECT_EQ(beeps(), 0) << "a refused month is edited again, silently";
        EXPECT_EQ(hl::attr_at(7, 63), c.refused ? 0x70 : 0x07) << "the focus stays on the month when refused";
    }
    // Refused, then put right: the value typed next is the month.
    SetUp();
    type("13", {kEnter});
    // The first digit replaces the refused 13 instead of being added to it.
    type("05", {kEnter, kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(data::program_config.first_month, 5);
}

TEST_F(FiscalYearDialog, TheJobLetter) {
    struct Case {
        std::vector<int> keys;
        const char* letter;
    };
    // A refused blank or empty field keeps the focus, so the K after Enter still goes into the
    // letter. In the Esc case the typed b was never stored, so the dialog ends without asking
    // about changes.
    const Case cases[] = {
        {{'b', kF1}, "B"},               // capitalised
        {{'b', kEsc}, "W"},              // left with Esc: the stored letter stays
        {{' ', kEnter, 'K', kF1}, "K"},  // a blank is no job letter
        {{kDel, kEnter, 'K', kF1}, "K"},
    };
    for (const Case& c : cases) {
        SetUp();
        keys({kTab, kTab});
        for (int k : c.keys) hl::push_key(k);
        const int key = run();
        EXPECT_EQ(data::program_config.job_letter, c.letter);
        EXPECT_EQ(key, c.keys.back());
    }
}

TEST_F(FiscalYearDialog, EscAfterAChangeAsksWhetherToAbandonIt) {
    data::program_config.error_sound = 3;    // beep
    type("04", {kEnter, kTab, kTab, kEsc});  // on through the other fields unchanged, to Ok
    type("n");                               // No: back to the dialog
    run_until_waiting();
    ASSERT_FALSE(hl::sounds().empty());
    EXPECT_EQ(hl::sounds().back().kind, SoundKind::kBell) << "the error sound of the configuration";
    EXPECT_FALSE(on_screen("abandon it?"));
    EXPECT_EQ(cells(12, 16, 8), " « Ok » ") << "Ok has the focus again";

    // The same script without an answer leaves the question on the screen, where it can be read.
    SetUp();
    type("04", {kEnter, kTab, kTab, kEsc});
    run_until_waiting();
    EXPECT_TRUE(on_screen("Attention")) << hl::screen_text();
    EXPECT_TRUE(on_screen("Information has been entered or"));
    EXPECT_TRUE(on_screen("changed. Do you want to abandon it?"));
    EXPECT_EQ(cells(17, 45, 11), "abandon it?");
    EXPECT_EQ(hl::attr_at(17, 45), 0x3F) << "highlighted";

    SetUp();
    type("04", {kEnter, kF2});
    type("y");
    // The dialog ends with the key that asked to leave, not with the y that answered.
    EXPECT_EQ(run(), kF2);
}

TEST_F(FiscalYearDialog, CancelWithoutChangesLeavesAtOnce) {
    for (int key : {static_cast<int>(kEsc), kF2}) {
        SetUp();
        type("07", {kEnter, key});  // the same month again is no change
        EXPECT_EQ(run(), key);
        // Nothing may be left in the queue: the leaving key is used once, with no answer awaited.
        EXPECT_EQ(hl::pending_events(), 0u);
        EXPECT_FALSE(on_screen("abandon it?"));
    }
}

TEST_F(FiscalYearDialog, AcceptFromEveryPlace) {
    // The tab stops from 0 to 5 are month, year, letter, Ok, Cancel and Help; F1 accepts even on
    // Cancel.
    for (int tabs = 0; tabs <= 5; ++tabs) {
        SetUp();
        for (int i = 0; i < tabs; ++i) hl::push_key(kTab);
        hl::push_key(kF1);
        EXPECT_EQ(run(), kF1) << tabs;
    }
}

TEST_F(FiscalYearDialog, EnterOnTheButtons) {
    struct Case {
        int tabs;
        int result;  // 0: still waiting
        int topics;
    };
    // Enter on Ok ends with the key of Accept and on Cancel with Esc, while Help shows its topic
    // and keeps the dialog open.
    for (const Case c : {Case{3, kF1, 0}, Case{4, kEsc, 0}, Case{5, 0, 1}}) {
        SetUp();
        for (int i = 0; i < c.tabs; ++i) hl::push_key(kTab);
        hl::push_key(kEnter);
        if (c.result != 0) {
            EXPECT_EQ(run(), c.result);
        } else {
            run_until_waiting();
        }
        EXPECT_EQ(g_topics.size(), static_cast<std::size_t>(c.topics)) << c.tabs;
    }
}

// With the focus, « and » take the place of the button's own marks; the face stays 8 cells wide,
// so nothing beside it moves.
TEST_F(FiscalYearDialog, FocusOnAButton) {
    struct Case {
        int tabs;
        int column;
        const char* face;
        const char* caption;
    };
    for (const Case c : {Case{3, 16, " « Ok » ", "Ok"}, Case{4, 36, "«Cancel»", "Cancel"},
                         Case{5, 57, "« Help »", "Help"}}) {
        SetUp();
        for (int i = 0; i < c.tabs; ++i) hl::push_key(kTab);
        run_until_waiting();
        EXPECT_EQ(cells(12, c.column, 8), c.face);
        EXPECT_EQ(hl::attr_at(12, c.column), 0x0E);
        EXPECT_NE(hl::screen_line(24).find(c.caption), std::string::npos) << hl::screen_line(24);
    }
    // Moving on draws it as before.
    SetUp();
    keys({kTab, kTab, kTab, kTab});
    run_until_waiting();
    EXPECT_EQ(cells(12, 16, 8), "  √ Ok  ");
    EXPECT_EQ(hl::attr_at(12, 16), 0x07);
}

TEST_F(FiscalYearDialog, FocusStopsAtBothEnds) {
    keys({kUp, kShiftTab});  // not before the month
    type("05", {kEnter});
    // From the year, four steps reach Help and the other four must do nothing. If the focus went
    // round the six places, it would stop on Ok and Enter would end the dialog.
    for (int i = 0; i < 8; ++i) hl::push_key(kDown);  // not past Help
    hl::push_key(kEnter);                             // Help
    run_until_waiting();
    EXPECT_EQ(data::program_config.first_month, 5);
    EXPECT_EQ(g_topics, std::vector<std::string>{"Pref_FY"});
}

TEST_F(FiscalYearDialog, F10AsksForTheTopicPrefFy) {
    // In each field, where the edit goes on with what was typed, and on Help.
    type("1", {kF10, kRight});
    type("1", {kEnter});  // "11"
    type("1995", {kF10, kEnter});
    type("k", {kF10, kEnter});
    keys({kTab, kTab, kF10, kF1});  // from Ok to Help
    EXPECT_EQ(run(), kF1);
    // One topic each from the month, the year, the letter and the Help button.
    EXPECT_EQ(g_topics, std::vector<std::string>(4, "Pref_FY"));
    EXPECT_EQ(data::program_config.first_month, 11);
    EXPECT_EQ(data::program_config.fiscal_offset, 1);
    EXPECT_EQ(data::program_config.job_letter, "K");
}

// The program's own viewer: F10 shows the dialog's topic of the help file in
// the program directory.
TEST_F(FiscalYearDialog, F10ShowsTheTopicOfTheProgramsHelpFile) {
    prefs::set_help_viewer(nullptr);
    shell::program_dir =
        os::dos_directory_of((std::filesystem::path(LW_SOURCE_DIR) / "share").string()) + "\\";
    keys({kF10});
    run_until_waiting();
    EXPECT_TRUE(on_screen("is the month your fiscal year begins in")) << hl::screen_text();
    // Program-wide state that TearDown does not reset, so it is cleared here for the tests that
    // follow.
    shell::program_dir.clear();
}

TEST_F(FiscalYearDialog, Clicks) {
    struct Case {
        const char* what;
        int row, col;
        int result;  // 0: the dialog goes on
    };
    // Ok covers columns 16 to 23 and Cancel 36 to 43, so 24 and 35 are just outside. A click on
    // Cancel ends with F2, unlike Enter on it, which gives Esc.
    const Case cases[] = {
        {"Ok, first column", 12, 16, kF1},    {"Ok, last column", 12, 23, kF1}, {"Cancel", 12, 36, kF2},
        {"Cancel, last column", 12, 43, kF2}, {"beside Ok", 12, 24, 0},         {"beside Cancel", 12, 35, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        hl::click(c.row, c.col);
        if (c.result != 0) {
            EXPECT_EQ(run(), c.result) << c.what;
        } else {
            run_until_waiting();
            EXPECT_EQ(hl::attr_at(7, 63), 0x70) << c.what;
        }
    }
}

TEST_F(FiscalYearDialog, ClickOnHelpShowsTheTopic) {
    hl::click(12, 60);
    run_until_waiting();
    EXPECT_EQ(g_topics, std::vector<std::string>{"Pref_FY"});
    SetUp();
    // The click must act on the button under the mouse, not on the one with the focus.
    keys({kTab, kTab, kTab, kTab});  // the focus on Cancel
    hl::click(12, 20);               // Ok
    EXPECT_EQ(run(), kF1);
}

TEST_F(FiscalYearDialog, ClickOnARowMovesTheFocusThere) {
    struct Case {
        int row;
        int field_row, field_col;
    };
    // Column 30 is in the caption, not the value: a row counts over its whole text. The blank row
    // 9 belongs to the year above it.
    for (const Case c : {Case{7, 7, 63}, Case{8, 8, 61}, Case{9, 8, 61}, Case{10, 10, 64}}) {
        SetUp();
        keys({kTab, kTab, kTab});  // from the Ok button
        hl::click(c.row, 30);
        run_until_waiting();
        EXPECT_EQ(hl::attr_at(c.field_row, c.field_col), 0x70) << c.row;
    }
    // From a field, the value typed is taken on the way.
    SetUp();
    keys({kTab});
    type("1995");
    // No Enter is typed; leaving the year by the click must store it.
    hl::click(10, 20);
    type("j", {kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(data::program_config.fiscal_offset, 1);
    EXPECT_EQ(data::program_config.job_letter, "J");
    // A value out of range keeps the focus, and the click is lost.
    SetUp();
    type("13");
    hl::click(10, 20);
    run_until_waiting();
    EXPECT_EQ(hl::attr_at(7, 63), 0x70);
}

TEST_F(FiscalYearDialog, AltKeyTypesItsLetter) {
    keys({kTab, kTab});
    // The letter arrives in lower case and is capitalised like a typed one.
    hl::push_alt('q');
    keys({kF1});
    EXPECT_EQ(run(), kF1);
    EXPECT_EQ(data::program_config.job_letter, "Q");
}

}  // namespace
