#include "ui/widgets/message_box.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;
using platform::operator""_cp;

class InformTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        fill_pattern();
        before = platform::video();
    }

    // The standard box: row 5, column 10, width 40, one line of text. Its
    // button row is 8 and its centre column 30.
    int run(int kind, const std::string& message = "Hello") {
        int row = 5, col = 10, width = 40;
        return ui::INFORM(row, col, width, kind, mouse, 0, message);
    }

    // Shows the box and stops while it waits, leaving it on the screen.
    void show(int kind, const std::string& message, int row = 5, int col = 10, int width = 40) {
        EXPECT_THROW(ui::INFORM(row, col, width, kind, mouse, 0, message), hl::ScriptExhausted);
    }

    std::int16_t mouse = -1;
    platform::Screen before;
};

TEST_F(InformTest, KeysGiveTheResultsOfEachKind) {
    struct Case {
        int kind;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {1, {13}, -1}, {1, {'o'}, -1}, {1, {'O'}, -1},
        {2, {13}, -1}, {2, {'o'}, -1}, {2, {27}, 0}, {2, {'c'}, 0}, {2, {'C'}, 0},
        {3, {'c'}, -1}, {3, {'S'}, 0}, {3, {'s'}, 0}, {3, {27}, 0},
        {4, {'Y'}, -1}, {4, {'y'}, -1}, {4, {13}, -1}, {4, {'n'}, 0}, {4, {'N'}, 0}, {4, {27}, 0},
        {4, {'x', platform::kF1, 'y'}, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        EXPECT_EQ(run(c.kind), c.result) << "kind " << c.kind << " first key " << c.keys[0];
        EXPECT_EQ(hl::pending_events(), 0u);
        EXPECT_TRUE(platform::video() == before) << "screen restored, kind " << c.kind;
    }
}

TEST_F(InformTest, NoteRefusesEscWithLowTone) {
    hl::push_key(27);
    hl::push_key('x');
    hl::push_key(13);
    EXPECT_EQ(run(1), -1);
    EXPECT_EQ(count_tones(500), 2);
}

TEST_F(InformTest, ClicksOnButtonsAndBesideThem) {
    struct Case {
        int kind;
        int col;
        int result;
    } cases[] = {
        {1, 26, -1}, {1, 33, -1},                // kind 1: c - 4 to c + 3
        {2, 22, -1}, {2, 29, -1}, {2, 32, 0}, {2, 39, 0},
        {3, 25, -1}, {3, 35, 0}, {4, 22, -1}, {4, 39, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        hl::click(8, c.col);
        EXPECT_EQ(run(c.kind), c.result) << "kind " << c.kind << " column " << c.col;
        // A press and its release in one read of the terminal answer too.
        SetUp();
        hl::quick_click(8, c.col);
        EXPECT_EQ(run(c.kind), c.result) << "quick, kind " << c.kind << " column " << c.col;
    }
    // Between the buttons, past them and on the text only the 2,048 Hz tone sounds.
    SetUp();
    hl::click(8, 30);
    hl::click(8, 31);
    hl::click(8, 40);
    hl::click(6, 15);
    hl::push_key(13);
    EXPECT_EQ(run(2), -1);
    EXPECT_EQ(count_tones(2048), 4);
    SetUp();
    hl::click(8, 34);  // where a second button would be: kind 1 has none
    hl::push_key(13);
    EXPECT_EQ(run(1), -1);
    EXPECT_EQ(count_tones(2048), 1);
}

TEST_F(InformTest, DrawsTitleTextButtonsAndSelector) {
    show(4, std::string("Delete■Erase |this| job?"_cp));
    EXPECT_EQ(row_text(5, 10, 50), "┌─┤Delete├" + std::string(platform::to_utf8(std::string(30, '\xC4'))) + "┐");
    EXPECT_EQ(hl::attr_at(5, 13), 0x3F);
    EXPECT_EQ(row_text(6, 12, 25), "Erase this job");
    EXPECT_EQ(hl::attr_at(6, 12), 0x30);
    EXPECT_EQ(hl::attr_at(6, 18), 0x3F);  // the highlighted word
    EXPECT_EQ(hl::attr_at(6, 21), 0x3F);
    EXPECT_EQ(hl::attr_at(6, 22), 0x30);
    EXPECT_EQ(row_text(7, 10, 50), "├" + platform::to_utf8(std::string(39, '\xC4')) + "┤");
    EXPECT_EQ(row_text(8, 22, 39), "« Yes »      No   ");
    EXPECT_EQ(hl::attr_at(8, 22), 0x17);
    EXPECT_EQ(hl::attr_at(8, 24), 0x1F);  // Y
    EXPECT_EQ(hl::char_at(8, 35), 'N');
    EXPECT_EQ(hl::attr_at(8, 35), 0x1F);
    // Shadow below right, function-key bar for Yes / No.
    EXPECT_EQ(hl::attr_at(10, 15), 0x08);
    EXPECT_EQ(row_text(23, 35, 47), "◄──┘      Esc");
    EXPECT_EQ(row_text(24, 35, 47), "Yes" + std::string(7, ' ') + "No ");
}

TEST_F(InformTest, DefaultTitlesAndWarningBlinks) {
    const char* titles[] = {"Message", "Note", "Caution", "Warning", "Attention"};
    for (int kind = 0; kind <= 4; ++kind) {
        SetUp();
        if (kind == 0) {
            EXPECT_EQ(run(0), 0);
        } else {
            show(kind, "text");
        }
        EXPECT_EQ(row_text(5, 13, 12 + static_cast<int>(std::string(titles[kind]).size())), titles[kind]);
        EXPECT_EQ(hl::attr_at(5, 13), kind == 3 ? 0xBF : 0x3F);
    }
}

TEST_F(InformTest, MessageKindLeavesItsBox) {
    EXPECT_EQ(run(0, "Working"), 0);
    EXPECT_EQ(row_text(6, 12, 18), "Working");
    EXPECT_EQ(row_text(7, 10, 10), "└");  // no button rows
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(platform::cell(23, col), before[22 * 80 + col - 1]) << "no bar";
}

TEST_F(InformTest, ClampsAndWritesBack) {
    struct Case {
        int row, col, width;
        int lines;
        int want_row, want_col, want_width;
    } cases[] = {
        {5, 10, 10, 1, 5, 10, 21},
        {5, 70, 30, 1, 5, 49, 30},
        {0, 0, 80, 1, 1, 1, 75},
        {23, 5, 40, 1, 20, 5, 40},   // one line with buttons ends on row 24
        {15, 5, 40, 10, 11, 5, 40},  // ten lines with buttons reach row 24
    };
    for (const Case& c : cases) {
        SetUp();
        std::string msg;
        for (int i = 0; i < c.lines; ++i) msg += "line~";
        int row = c.row, col = c.col, width = c.width;
        hl::push_key(13);
        ui::INFORM(row, col, width, 1, mouse, 0, msg);
        EXPECT_EQ(row, c.want_row) << c.row << "," << c.col << "," << c.width;
        EXPECT_EQ(col, c.want_col) << c.row << "," << c.col << "," << c.width;
        EXPECT_EQ(width, c.want_width) << c.row << "," << c.col << "," << c.width;
    }
}

TEST_F(InformTest, HighlightWrapsOntoNextLine) {
    show(1, "Please |erase the old data now| ok", 5, 10, 21);
    EXPECT_EQ(row_text(6, 12, 27), "Please erase the");
    EXPECT_EQ(row_text(7, 12, 26), "old data now ok");
    for (int col = 19; col <= 27; ++col) EXPECT_EQ(hl::attr_at(6, col), 0x3F) << col;
    for (int col = 12; col <= 23; ++col) EXPECT_EQ(hl::attr_at(7, col), 0x3F) << col;
    EXPECT_EQ(hl::attr_at(7, 24), 0x30);
}

class InformScrollTest : public InformTest {
protected:
    static std::string lines(int n) {
        std::string m;
        for (int i = 1; i <= n; ++i) m += "line " + std::to_string(i) + "~";
        return m;
    }
};

TEST_F(InformScrollTest, ElevenLinesShowScrollBarAndMoveArrows) {
    show(1, lines(11), 2, 10, 40);
    EXPECT_EQ(row_text(3, 50, 50), "↑");
    EXPECT_EQ(row_text(4, 50, 50), "▒");  // thumb at the top
    EXPECT_EQ(row_text(5, 50, 50), "░");
    EXPECT_EQ(row_text(12, 50, 50), "↓");
    EXPECT_EQ(row_text(23, 70, 73), "↑  ↓");
    EXPECT_EQ(row_text(24, 70, 73), "Move");
    EXPECT_EQ(row_text(12, 12, 18), "line 10");
}

TEST_F(InformScrollTest, DownArrowScrollsThenBeepsAtTheEnd) {
    for (int i = 0; i < 12; ++i) hl::push_key(platform::kDown);
    show(1, lines(11), 2, 10, 40);
    EXPECT_EQ(row_text(3, 12, 17), "line 2");
    EXPECT_EQ(row_text(12, 12, 18), "line 11");
    EXPECT_EQ(row_text(11, 50, 50), "▒");  // thumb at the bottom
    EXPECT_EQ(count_tones(100), 11);
}

TEST_F(InformScrollTest, OneBeepOnceTheLastLineIsReached) {
    // Twenty-one lines: eleven presses reach the last line, the twelfth beeps.
    for (int i = 0; i < 12; ++i) hl::push_key(platform::kDown);
    show(1, lines(21), 2, 10, 40);
    EXPECT_EQ(row_text(12, 12, 18), "line 21");
    EXPECT_EQ(count_tones(100), 1);
}

TEST_F(InformScrollTest, PagesAndClicksOnTheBar) {
    // 30 lines: PgDn moves 5, a click below the thumb pages too, the up arrow one line.
    hl::push_key(platform::kPgDn);
    hl::click(12, 50);  // down arrow: line 7 at the top
    hl::click(11, 50);  // track below the thumb: 5 more
    hl::click(3, 50);   // up arrow: back one
    show(1, lines(30), 2, 10, 40);
    EXPECT_EQ(row_text(3, 12, 18), "line 11");
    EXPECT_EQ(count_tones(100), 0);
    SetUp();
    hl::push_key(platform::kPgUp);  // already at the top
    hl::push_key(platform::kUp);
    show(1, lines(30), 2, 10, 40);
    EXPECT_EQ(count_tones(100), 2);
}

// The frame presented after a click on the scroll bar already shows the text
// moved: what the user sees agrees with the mouse.
TEST_F(InformScrollTest, FramePresentedAfterAClickShowsTheTextMoved) {
    struct Case {
        int row;  // of the click on the bar, column 50
        const char* top;
    };
    const Case cases[] = {{12, "line 2 "}, {11, "line 6 "}};
    for (const Case& c : cases) {
        SetUp();
        hl::click(c.row, 50);
        show(1, lines(30), 2, 10, 40);
        const std::string top = platform::to_cp437(hl::frame_after_event(2).line(3));
        EXPECT_EQ(top.substr(11, 7), c.top) << c.row;
    }
}

TEST_F(InformTest, MouseResetAndSoundFour) {
    std::int16_t m = 99;
    int row = 5, col = 10, width = 40;
    hl::push_key(13);
    ui::INFORM(row, col, width, 1, m, 4, "x");
    EXPECT_EQ(m, -1);
    EXPECT_EQ(count_tones(100), 1);
    hl::set_mouse_driver_installed(false);
    m = 99;
    hl::push_key(13);
    ui::INFORM(row, col, width, 1, m, 0, "x");
    EXPECT_EQ(m, 0);
}

TEST_F(InformTest, WindowSounds) {
    struct Case {
        int sound;
        int tones, bells;
    } cases[] = {{0, 0, 0}, {1, 10, 0}, {2, 1, 0}, {3, 0, 1}, {4, 1, 0}};
    for (const Case& c : cases) {
        SetUp();
        int row = 5, col = 10, width = 40;
        ui::INFORM(row, col, width, 0, mouse, c.sound, "x");
        const auto s = hl::sounds();
        EXPECT_EQ(static_cast<int>(s.size()) - count_bells(), c.tones) << "sound " << c.sound;
        EXPECT_EQ(count_bells(), c.bells) << "sound " << c.sound;
    }
}

TEST_F(InformTest, MouseFlagZeroIgnoresClicks) {
    mouse = 0;
    hl::click(8, 30);
    hl::push_key(13);
    EXPECT_EQ(run(1), -1);
    EXPECT_EQ(count_tones(2048), 0);
}

TEST_F(InformTest, MonochromeAttributes) {
    hl::set_adapter(0);
    show(3, "text");
    EXPECT_EQ(hl::attr_at(5, 10), 0x07);
    EXPECT_EQ(hl::attr_at(5, 13), 0x8F);
    EXPECT_EQ(hl::attr_at(6, 12), 0x07);
    EXPECT_EQ(hl::attr_at(8, 22), 0x7F);  // the hot C of Continue
    EXPECT_EQ(hl::attr_at(8, 23), 0x70);
}

}  // namespace
