/*
 * Shows message boxes on a headless screen under scripted keys and clicks, then checks the answer,
 * the tones, the drawn cells and the values written back. The fixture fills the screen with a
 * pattern and keeps a copy, which tells whether a box was taken away or left. One helper needs a
 * script that answers the box and returns the result; the other lets the script run out, so that
 * the waiting box can be examined. Input has to be queued before either is called.
 */
#include "ui/widgets/message_box.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;
using base::operator""_cp;
using widgets::MessageKind;
using widgets::Sound;

constexpr MessageKind kMessage = MessageKind::kMessage, kOk = MessageKind::kOk,
                      kOkCancel = MessageKind::kOkCancel, kContinueStop = MessageKind::kContinueStop,
                      kYesNo = MessageKind::kYesNo;

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        fill_pattern();
        // Taken after the pattern is drawn, as later checks compare the screen with it.
        before = platform::video();
    }

    // The standard box: row 5, column 10, width 40, one line of text. Its
    // button row is 8 and its centre column 30.
    bool run(MessageKind kind, const std::string& message = "Hello") {
        // The frame runs from column to column + width, here 10 to 50, which makes 41 cells. Row 5
        // holds the title, 6 the text, 7 the divider, 8 the buttons and 9 the bottom frame.
        return widgets::show_message({.row = 5, .column = 10, .width = 40, .kind = kind, .mouse = mouse},
                                     message);
    }

    // Shows the box and stops while it waits, leaving it on the screen.
    void show(MessageKind kind, const std::string& message, int row = 5, int col = 10, int width = 40) {
        // A wait on an empty queue throws ScriptExhausted, and the box is never put away. A kind
        // that returns without waiting would fail this check.
        EXPECT_THROW(widgets::show_message(
                         {.row = row, .column = col, .width = width, .kind = kind, .mouse = mouse}, message),
                     hl::ScriptExhausted);
    }

    // -1 turns the mouse on, 0 turns it off. The helpers read it at each call, and SetUp doesn't
    // set it back.
    std::int16_t mouse = -1;
    platform::Screen before;
};

TEST_F(MessageBoxTest, KeysGiveTheResultsOfEachKind) {
    // 13 is Enter and 27 is Esc. In the last case x and F1 match no button, so the box goes on
    // waiting until y answers it.
    struct Case {
        MessageKind kind;
        std::vector<int> keys;
        bool result;
    } cases[] = {
        {kOk, {13}, true},
        {kOk, {'o'}, true},
        {kOk, {'O'}, true},
        {kOkCancel, {13}, true},
        {kOkCancel, {'o'}, true},
        {kOkCancel, {27}, false},
        {kOkCancel, {'c'}, false},
        {kOkCancel, {'C'}, false},
        {kContinueStop, {'c'}, true},
        {kContinueStop, {'S'}, false},
        {kContinueStop, {'s'}, false},
        {kContinueStop, {27}, false},
        {kYesNo, {'Y'}, true},
        {kYesNo, {'y'}, true},
        {kYesNo, {13}, true},
        {kYesNo, {'n'}, false},
        {kYesNo, {'N'}, false},
        {kYesNo, {27}, false},
        {kYesNo, {'x', platform::kF1, 'y'}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        EXPECT_EQ(run(c.kind), c.result) << "kind " << static_cast<int>(c.kind) << " first key " << c.keys[0];
        EXPECT_EQ(hl::pending_events(), 0u);
        EXPECT_TRUE(platform::video() == before) << "screen restored, kind " << static_cast<int>(c.kind);
    }
}

// A box with only OK has no false answer, so Esc is refused just as x is: one 500 Hz tone for
// each, then Enter closes the box.
TEST_F(MessageBoxTest, NoteRefusesEscWithLowTone) {
    hl::push_key(27);
    hl::push_key('x');
    hl::push_key(13);
    EXPECT_TRUE(run(kOk));
    EXPECT_EQ(count_tones(500), 2);
}

TEST_F(MessageBoxTest, ClicksOnButtonsAndBesideThem) {
    // The centre column is 30. With two buttons the first covers columns 22 to 29 and the second
    // 32 to 39, which leaves 30 and 31 as a gap.
    struct Case {
        MessageKind kind;
        int col;
        bool result;
    } cases[] = {
        {kOk, 26, true},        {kOk, 33, true},  // kind 1: c - 4 to c + 3
        {kOkCancel, 22, true},  {kOkCancel, 29, true},     {kOkCancel, 32, false},
        {kOkCancel, 39, false}, {kContinueStop, 25, true}, {kContinueStop, 35, false},
        {kYesNo, 22, true},     {kYesNo, 39, false},
    };
    for (const Case& c : cases) {
        SetUp();
        hl::click(8, c.col);
        EXPECT_EQ(run(c.kind), c.result) << "kind " << static_cast<int>(c.kind) << " column " << c.col;
        // A press and its release in one read of the terminal answer too.
        SetUp();
        hl::quick_click(8, c.col);
        EXPECT_EQ(run(c.kind), c.result) << "quick, kind " << static_cast<int>(c.kind) << " column " << c.col;
    }
    // Between the buttons, past them and on the text only the 2,048 Hz tone sounds.
    SetUp();
    hl::click(8, 30);
    hl::click(8, 31);
    hl::click(8, 40);
    hl::click(6, 15);
    hl::push_key(13);
    EXPECT_TRUE(run(kOkCancel));
    // A missed click sounds once, not for the press and again for the release: four clicks, four
    // tones.
    EXPECT_EQ(count_tones(2048), 4);
    SetUp();
    hl::click(8, 34);  // where a second button would be: kind 1 has none
    hl::push_key(13);
    EXPECT_TRUE(run(kOk));
    EXPECT_EQ(count_tones(2048), 1);
}

TEST_F(MessageBoxTest, DrawsTitleTextButtonsAndSelector) {
    // The ■ ends the title and each | switches the highlight; none of them takes a cell. The
    // suffix _cp turns the literal into CP437.
    show(kYesNo, std::string("Delete■Erase |this| job?"_cp));
    // Ten cells up to the ├, thirty of line and one corner make the 41 cells of the frame. 0xC4 is
    // ─ in CP437.
    EXPECT_EQ(row_text(5, 10, 50), "┌─┤Delete├" + std::string(base::to_utf8(std::string(30, '\xC4'))) + "┐");
    EXPECT_EQ(hl::attr_at(5, 13), 0x3F);
    EXPECT_EQ(row_text(6, 12, 25), "Erase this job");
    EXPECT_EQ(hl::attr_at(6, 12), 0x30);
    EXPECT_EQ(hl::attr_at(6, 18), 0x3F);  // the highlighted word
    EXPECT_EQ(hl::attr_at(6, 21), 0x3F);
    EXPECT_EQ(hl::attr_at(6, 22), 0x30);
    EXPECT_EQ(row_text(7, 10, 50), "├" + base::to_utf8(std::string(39, '\xC4')) + "┤");
    // The « » selector stands on Yes, the answer that Enter gives.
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

TEST_F(MessageBoxTest, DefaultTitlesAndWarningBlinks) {
    // These messages have no ■, so the title comes from the kind, whose number is the index into
    // this list.
    const char* titles[] = {"Message", "Note", "Caution", "Warning", "Attention"};
    for (int kind = 0; kind <= 4; ++kind) {
        SetUp();
        // This kind returns false without waiting for a key, so show, which expects the script to
        // run out, can't be used for it.
        if (kind == 0) {
            EXPECT_FALSE(run(kMessage));
        } else {
            show(static_cast<MessageKind>(kind), "text");
        }
        EXPECT_EQ(row_text(5, 13, 12 + static_cast<int>(std::string(titles[kind]).size())), titles[kind]);
        // 0xBF is 0x3F with bit 7 set, the blink bit of a text attribute.
        EXPECT_EQ(hl::attr_at(5, 13), kind == 3 ? 0xBF : 0x3F);
    }
}

TEST_F(MessageBoxTest, MessageKindLeavesItsBox) {
    EXPECT_FALSE(run(kMessage, "Working"));
    EXPECT_EQ(row_text(6, 12, 18), "Working");
    EXPECT_EQ(row_text(7, 10, 10), "└");  // no button rows
    // The row where the function-key bar would go must still hold the pattern. Row 23 starts at
    // index 22 * 80.
    for (int col = 1; col <= 80; ++col)
        EXPECT_EQ(platform::cell(23, col), before[22 * 80 + col - 1]) << "no bar";
}

TEST_F(MessageBoxTest, ClampsAndWritesBack) {
    // The width is kept within 21 to 75, and column + width at 79 or less: 70 + 30 is too far, so
    // the column becomes 49. A box with buttons has four rows besides its text, so one line from
    // row 20 and ten lines from row 11 both end on 24.
    struct Case {
        int row, col, width;
        int lines;
        int want_row, want_col, want_width;
    } cases[] = {
        {5, 10, 10, 1, 5, 10, 21},  {5, 70, 30, 1, 5, 49, 30},
        {0, 0, 80, 1, 1, 1, 75},    {23, 5, 40, 1, 20, 5, 40},  // one line with buttons ends on row 24
        {15, 5, 40, 10, 11, 5, 40},                             // ten lines with buttons reach row 24
    };
    for (const Case& c : cases) {
        SetUp();
        std::string msg;
        // The ~ at the end adds no empty line, so c.lines is the exact number of text rows.
        for (int i = 0; i < c.lines; ++i) msg += "line~";
        widgets::MessageBox box{.row = c.row, .column = c.col, .width = c.width, .kind = kOk, .mouse = mouse};
        hl::push_key(13);
        // This call writes the corrected position and size into box, so it needs a named variable
        // where run can pass a temporary.
        widgets::show_message_and_report(box, msg);
        EXPECT_EQ(box.row, c.want_row) << c.row << "," << c.col << "," << c.width;
        EXPECT_EQ(box.column, c.want_col) << c.row << "," << c.col << "," << c.width;
        EXPECT_EQ(box.width, c.want_width) << c.row << "," << c.col << "," << c.width;
    }
}

TEST_F(MessageBoxTest, HighlightWrapsOntoNextLine) {
    // Width 21 leaves 18 characters a line. "Please " fills columns 12 to 18, so the highlight
    // starts at 19. On the next row it goes on for the 12 characters of "old data now", columns 12
    // to 23.
    show(kOk, "Please |erase the old data now| ok", 5, 10, 21);
    EXPECT_EQ(row_text(6, 12, 27), "Please erase the");
    EXPECT_EQ(row_text(7, 12, 26), "old data now ok");
    for (int col = 19; col <= 27; ++col) EXPECT_EQ(hl::attr_at(6, col), 0x3F) << col;
    for (int col = 12; col <= 23; ++col) EXPECT_EQ(hl::attr_at(7, col), 0x3F) << col;
    EXPECT_EQ(hl::attr_at(7, 24), 0x30);
}

class MessageBoxScrollTest : public MessageBoxTest {
protected:
    // The numbers in the text show how far a box has scrolled.
    static std::string lines(int n) {
        std::string m;
        for (int i = 1; i <= n; ++i) m += "line " + std::to_string(i) + "~";
        return m;
    }
};

TEST_F(MessageBoxScrollTest, ElevenLinesShowScrollBarAndMoveArrows) {
    // Ten lines fit, on rows 3 to 12, so the eleventh brings the scroll bar. Its arrows take the
    // first and last of these rows, the track rows 4 to 11.
    show(kOk, lines(11), 2, 10, 40);
    EXPECT_EQ(row_text(3, 50, 50), "↑");
    EXPECT_EQ(row_text(4, 50, 50), "▒");  // thumb at the top
    EXPECT_EQ(row_text(5, 50, 50), "░");
    EXPECT_EQ(row_text(12, 50, 50), "↓");
    EXPECT_EQ(row_text(23, 70, 73), "↑  ↓");
    EXPECT_EQ(row_text(24, 70, 73), "Move");
    EXPECT_EQ(row_text(12, 12, 18), "line 10");
}

TEST_F(MessageBoxScrollTest, DownArrowScrollsThenBeepsAtTheEnd) {
    // Eleven lines leave room for one step down; the other eleven presses are each refused with a
    // 100 Hz tone.
    for (int i = 0; i < 12; ++i) hl::push_key(platform::kDown);
    show(kOk, lines(11), 2, 10, 40);
    EXPECT_EQ(row_text(3, 12, 17), "line 2");
    EXPECT_EQ(row_text(12, 12, 18), "line 11");
    EXPECT_EQ(row_text(11, 50, 50), "▒");  // thumb at the bottom
    EXPECT_EQ(count_tones(100), 11);
}

TEST_F(MessageBoxScrollTest, OneBeepOnceTheLastLineIsReached) {
    // Twenty-one lines: eleven presses reach the last line, the twelfth beeps.
    for (int i = 0; i < 12; ++i) hl::push_key(platform::kDown);
    show(kOk, lines(21), 2, 10, 40);
    EXPECT_EQ(row_text(12, 12, 18), "line 21");
    EXPECT_EQ(count_tones(100), 1);
}

TEST_F(MessageBoxScrollTest, PagesAndClicksOnTheBar) {
    // 30 lines: PgDn moves 5, a click below the thumb pages too, the up arrow one line.
    hl::push_key(platform::kPgDn);
    hl::click(12, 50);  // down arrow: line 7 at the top
    hl::click(11, 50);  // track below the thumb: 5 more
    hl::click(3, 50);   // up arrow: back one
    show(kOk, lines(30), 2, 10, 40);
    EXPECT_EQ(row_text(3, 12, 18), "line 11");
    EXPECT_EQ(count_tones(100), 0);
    SetUp();
    hl::push_key(platform::kPgUp);  // already at the top
    hl::push_key(platform::kUp);
    show(kOk, lines(30), 2, 10, 40);
    EXPECT_EQ(count_tones(100), 2);
}

// The frame presented after a click on the scroll bar already shows the text
// moved: what the user sees agrees with the mouse.
TEST_F(MessageBoxScrollTest, FramePresentedAfterAClickShowsTheTextMoved) {
    struct Case {
        int row;  // of the click on the bar, column 50
        const char* top;
    };
    const Case cases[] = {{12, "line 2 "}, {11, "line 6 "}};
    for (const Case& c : cases) {
        SetUp();
        hl::click(c.row, 50);
        show(kOk, lines(30), 2, 10, 40);
        // Event 2 is the release of the click. In CP437 a cell is one byte, so offset 11 is column
        // 12, where the text starts.
        const std::string top = base::to_cp437(hl::frame_after_event(2).line(3));
        EXPECT_EQ(top.substr(11, 7), c.top) << c.row;
    }
}

TEST_F(MessageBoxTest, MouseResetAndLowTone) {
    // With kResetMouse the box finds out whether there is a mouse and reports it in box.mouse: -1
    // with a driver, 0 without.
    widgets::MessageBox box{.row = 5,
                            .column = 10,
                            .width = 40,
                            .kind = kOk,
                            .sound = Sound::kLowTone,
                            .mouse = widgets::kResetMouse};
    hl::push_key(13);
    widgets::show_message_and_report(box, "x");
    EXPECT_EQ(box.mouse, -1);
    EXPECT_EQ(count_tones(100), 1);
    hl::set_mouse_driver_installed(false);
    // The description is built anew because the first call replaced kResetMouse with -1.
    box = {.row = 5, .column = 10, .width = 40, .kind = kOk, .mouse = widgets::kResetMouse};
    hl::push_key(13);
    widgets::show_message_and_report(box, "x");
    EXPECT_EQ(box.mouse, 0);
}

TEST_F(MessageBoxTest, WindowSounds) {
    struct Case {
        Sound sound;
        int tones, bells;
    } cases[] = {{Sound::kNone, 0, 0},
                 {Sound::kSweep, 10, 0},
                 {Sound::kTick, 1, 0},
                 {Sound::kBell, 0, 1},
                 {Sound::kLowTone, 1, 0}};
    for (const Case& c : cases) {
        SetUp();
        // A box of this kind doesn't wait for input, so the recorded sounds are those made when it
        // opens.
        widgets::show_message(
            {.row = 5, .column = 10, .width = 40, .kind = kMessage, .sound = c.sound, .mouse = mouse}, "x");
        const auto s = hl::sounds();
        // The record holds bells as well as tones, so the bells are taken off before the tones are
        // compared.
        EXPECT_EQ(static_cast<int>(s.size()) - count_bells(), c.tones)
            << "sound " << static_cast<int>(c.sound);
        EXPECT_EQ(count_bells(), c.bells) << "sound " << static_cast<int>(c.sound);
    }
}

TEST_F(MessageBoxTest, MouseFlagZeroIgnoresClicks) {
    mouse = 0;
    hl::click(8, 30);
    hl::push_key(13);
    EXPECT_TRUE(run(kOk));
    EXPECT_EQ(count_tones(2048), 0);
}

TEST_F(MessageBoxTest, MonochromeAttributes) {
    // Set after the reset in SetUp and before the box is drawn, since the attributes depend on the
    // adapter.
    hl::set_adapter(0);
    show(kContinueStop, "text");
    EXPECT_EQ(hl::attr_at(5, 10), 0x07);
    EXPECT_EQ(hl::attr_at(5, 13), 0x8F);
    EXPECT_EQ(hl::attr_at(6, 12), 0x07);
    // Continue has eight letters and fills columns 22 to 29, so its hot letter stands at 22, while
    // the Y of Yes stands at 24.
    EXPECT_EQ(hl::attr_at(8, 22), 0x7F);  // the hot C of Continue
    EXPECT_EQ(hl::attr_at(8, 23), 0x70);
}

}  // namespace
