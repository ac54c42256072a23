#include "ui/platform/terminal/writer.h"

#include <gtest/gtest.h>

#include "base/cp437.h"

namespace {

using namespace platform;
using base::operator""_cp;
using namespace platform::terminal;

Screen blank_screen() {
    Screen s;
    s.fill(Cell{' ', 0x07});
    return s;
}

struct Fixture {
    WriterState state;
    Caps caps;
    Screen screen = blank_screen();
    Cursor cur{1, 1, false, false};
    std::string flush() { return render(state, screen, cur, caps); }
};

TEST(Writer, FirstFlushPaintsEverythingThenNothingIsResent) {
    Fixture f;
    std::string full = f.flush();
    EXPECT_NE(full.find("\x1b[2J"), std::string::npos);
    EXPECT_GE(full.size(), 2000u);
    EXPECT_EQ(f.flush(), "");
}

TEST(Writer, OneChangedCellSendsAMoveAColourAndTheCell) {
    Fixture f;
    f.flush();
    f.screen[(10 - 1) * 80 + (20 - 1)] = Cell{'X', 0x1E};
    EXPECT_EQ(f.flush(), "\x1b[10;20H\x1b[0;93;44mX");
    // The next cell in the same colour: the terminal's cursor is already there.
    f.screen[(10 - 1) * 80 + (21 - 1)] = Cell{'Y', 0x1E};
    EXPECT_EQ(f.flush(), "Y");
    f.screen[(12 - 1) * 80] = Cell{'Z', 0x07};
    EXPECT_EQ(f.flush(), "\x1b[12H\x1b[0;37;40mZ");
}

TEST(Writer, NearbyChangesOnOneRowShareTheMove) {
    Fixture f;
    f.flush();
    for (int c = 5; c <= 7; ++c) f.screen[(3 - 1) * 80 + c - 1] = Cell{'a', 0x07};
    f.screen[(3 - 1) * 80 + 9 - 1] = Cell{'b', 0x07};
    // Column 8 is unchanged and written through: shorter than a move.
    EXPECT_EQ(f.flush(), "\x1b[3;5Haaa b");
}

TEST(Writer, ColourSequencesPerTerminal) {
    struct Case {
        int attr;
        int colours;
        const char* want;
    };
    const Case cases[] = {
        {0x1E, 16, "\x1b[0;93;44m"}, {0x07, 16, "\x1b[0;37;40m"},   {0x4F, 16, "\x1b[0;97;41m"},
        {0x31, 16, "\x1b[0;34;46m"}, {0x9E, 16, "\x1b[0;93;44;5m"}, {0x1E, 8, "\x1b[0;1;33;44m"},
        {0x17, 8, "\x1b[0;37;44m"},  {0x70, 0, "\x1b[0;7m"},        {0x0F, 0, "\x1b[0;1m"},
        {0x01, 0, "\x1b[0;4m"},      {0x7F, 0, "\x1b[0;1;7m"},      {0x08, 0, "\x1b[0m"},
    };
    for (const Case& c : cases) EXPECT_EQ(sgr(c.attr, c.colours), c.want) << std::hex << c.attr;
}

TEST(Writer, LineDrawingFallsBackWithoutUtf8) {
    struct Case {
        GlyphMode mode;
        std::string acsc;
        const char* want;
    };
    const Case cases[] = {
        {GlyphMode::utf8, "", "┌─╗é"},
        {GlyphMode::acs, "llqqkkxx",
         "\x0elqk\x0f"
         "e"},
        {GlyphMode::acs, "l\xDAq\xC4k\xBF",
         "\x0e\xDA\xC4\xBF\x0f"
         "e"},  // Linux console pairs
        {GlyphMode::acs, "", "+-+e"},
        {GlyphMode::ascii, "lqkx", "+-+e"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.caps.glyphs = c.mode;
        f.caps.acsc = c.acsc;
        f.caps.smacs = "\x0e";
        f.caps.rmacs = "\x0f";
        f.flush();
        std::string_view text = "┌─╗é"_cp;
        for (std::size_t i = 0; i < text.size(); ++i)
            f.screen[i] = Cell{static_cast<std::uint8_t>(text[i]), 0x07};
        std::string out = f.flush();
        EXPECT_EQ(out, std::string("\x1b[H") + c.want);
    }
}

TEST(Writer, CursorFollowsPositionVisibilityAndShape) {
    Fixture f;
    f.flush();
    f.cur = Cursor{5, 7, true, false};
    EXPECT_EQ(f.flush(), "\x1b[5;7H\x1b[4 q\x1b[?25h");
    f.cur.insert = true;
    EXPECT_EQ(f.flush(), "\x1b[2 q");
    f.screen[0] = Cell{'z', 0x07};
    // Hidden while drawing, back at its place after.
    EXPECT_EQ(f.flush(), "\x1b[?25l\x1b[Hz\x1b[5;7H\x1b[?25h");
    f.cur.visible = false;
    EXPECT_EQ(f.flush(), "\x1b[?25l");
}

TEST(Writer, InvalidateRepaints) {
    Fixture f;
    f.flush();
    invalidate(f.state);
    EXPECT_GE(f.flush().size(), 2000u);
}

}  // namespace
