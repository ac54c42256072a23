/*
 * Checks, byte for byte, what render sends to bring a terminal from what it last showed to the
 * present screen and cursor. The usual path is a first flush, which paints everything and fills
 * the WriterState, then a change to some cells or the cursor, then a second flush whose output is
 * just the difference. Capabilities are set before that first flush, so that the paint and the
 * difference follow the same rules. The helpers sgr, colour_mode and cursor_rgb keep no state
 * between calls here and are checked straight from tables.
 */
#include "ui/platform/terminal/writer.h"

#include <gtest/gtest.h>

#include "base/cp437.h"

namespace {

using namespace platform;
using base::operator""_cp;
using namespace platform::terminal;

// Spaces in 0x07 are a known start: after the first paint that colour is still in force on the
// terminal, so tests that write in 0x07 expect no colour sequence.
Screen blank_screen() {
    Screen s;
    s.fill(Cell{' ', 0x07});
    return s;
}

// One terminal and what is known of it. The state lives as long as the fixture, so each flush
// builds on the one before. The cursor starts at row 1, column 1, hidden and in overwrite mode,
// which keeps cursor sequences out of tests that do not ask for them.
struct Fixture {
    WriterState state;
    Caps caps;
    Screen screen = blank_screen();
    Cursor cur{1, 1, false, false};
    // Each call moves the state on, so the same output cannot be had twice; keep the string if
    // more than one check needs it.
    std::string flush() { return render(state, screen, cur, caps); }
};

TEST(Writer, FirstFlushPaintsEverythingThenNothingIsResent) {
    Fixture f;
    std::string full = f.flush();
    EXPECT_NE(full.find("\x1b[2J"), std::string::npos);
    // 2000 is 25 rows of 80 cells at one byte each, the least a full paint can take.
    EXPECT_GE(full.size(), 2000u);
    EXPECT_EQ(f.flush(), "");
}

TEST(Writer, OneChangedCellSendsAMoveAColourAndTheCell) {
    Fixture f;
    f.flush();
    // Rows and columns count from 1 as in the escape sequence, the array from 0: row 10, column 20
    // is 9 * 80 + 19 = 739. In 0x1E the foreground is 14 (bright yellow, 93) and the background 1
    // (blue, 44).
    f.screen[(10 - 1) * 80 + (20 - 1)] = Cell{'X', 0x1E};
    EXPECT_EQ(f.flush(), "\x1b[10;20H\x1b[0;93;44mX");
    // The next cell in the same colour: the terminal's cursor is already there.
    f.screen[(10 - 1) * 80 + (21 - 1)] = Cell{'Y', 0x1E};
    EXPECT_EQ(f.flush(), "Y");
    // A move to column 1 leaves the column out, and the colour is sent again because 0x1E was the
    // last one used.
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
        ColourMode colours;
        const char* want;
    };
    constexpr ColourMode k16 = ColourMode::kSixteen, k8 = ColourMode::kEight, kMono = ColourMode::kMonochrome;
    // The low four bits are the foreground, bits 4 to 6 the background and bit 7 blinking: 0x9E is
    // 14 on 1 plus ";5". Each sequence opens with 0, so bold or blinking from the cell before
    // cannot linger. With eight colours a bright foreground becomes bold (1;33 for 14); in
    // monochrome, attributes stand in for colour, such as reverse for 0x70 and underline for 0x01.
    const Case cases[] = {
        {0x1E, k16, "\x1b[0;93;44m"},
        {0x07, k16, "\x1b[0;37;40m"},
        {0x4F, k16, "\x1b[0;97;41m"},
        {0x31, k16, "\x1b[0;34;46m"},
        {0x9E, k16, "\x1b[0;93;44;5m"},
        {0x1E, k8, "\x1b[0;1;33;44m"},
        {0x17, k8, "\x1b[0;37;44m"},
        {0x70, kMono, "\x1b[0;7m"},
        {0x0F, kMono, "\x1b[0;1m"},
        {0x01, kMono, "\x1b[0;4m"},
        {0x7F, kMono, "\x1b[0;1;7m"},
        {0x08, kMono, "\x1b[0m"},
        {0x9E, ColourMode::kDirect, "\x1b[0;38;2;255;255;85;48;2;0;0;170;5m"},
        {0x9E, ColourMode::kCube, "\x1b[0;38;5;227;48;5;19;5m"},
    };
    for (const Case& c : cases) EXPECT_EQ(sgr(c.attr, c.colours), c.want) << std::hex << c.attr;
}

// Each PC colour as a foreground on black, and (0-7) as a background under
// black, on every kind of terminal: the PC's own values with truecolour or
// 256 colours, so that colour 7 (#AAAAAA) and 15 (#FFFFFF) differ as on the PC.
TEST(Writer, TheSixteenColoursOnEveryTerminal) {
    struct Case {
        int colour;
        const char* direct;  // foreground parameters in each mode
        const char* cube;
        const char* sixteen;
        const char* eight;
        const char* mono;
        const char* direct_bg;
        const char* cube_bg;
        const char* ansi_bg;  // 16 and 8 colours
    };
    // PC and ANSI numbers swap red and blue, so PC 1 is 34 and PC 4 is 31. A cube index is 16 +
    // 36r + 6g + b with levels 0 to 5, where 85, 170 and 255 fall on levels 1, 3 and 5: colour 6
    // (170, 85, 0) gives 16 + 108 + 6 = 130. The greys 7 and 8 use the grey ramp instead, as 248
    // is level 168, closer to 170 than the cube's 175.
    const Case cases[] = {
        {0, "38;2;0;0;0", "38;5;16", "30", "30", "", "48;2;0;0;0", "48;5;16", "40"},
        {1, "38;2;0;0;170", "38;5;19", "34", "34", ";4", "48;2;0;0;170", "48;5;19", "44"},
        {2, "38;2;0;170;0", "38;5;34", "32", "32", "", "48;2;0;170;0", "48;5;34", "42"},
        {3, "38;2;0;170;170", "38;5;37", "36", "36", "", "48;2;0;170;170", "48;5;37", "46"},
        {4, "38;2;170;0;0", "38;5;124", "31", "31", "", "48;2;170;0;0", "48;5;124", "41"},
        {5, "38;2;170;0;170", "38;5;127", "35", "35", "", "48;2;170;0;170", "48;5;127", "45"},
        {6, "38;2;170;85;0", "38;5;130", "33", "33", "", "48;2;170;85;0", "48;5;130", "43"},
        {7, "38;2;170;170;170", "38;5;248", "37", "37", "", "48;2;170;170;170", "48;5;248", "47"},
        {8, "38;2;85;85;85", "38;5;240", "90", "1;30", "", nullptr, nullptr, nullptr},
        {9, "38;2;85;85;255", "38;5;63", "94", "1;34", ";1;4", nullptr, nullptr, nullptr},
        {10, "38;2;85;255;85", "38;5;83", "92", "1;32", ";1", nullptr, nullptr, nullptr},
        {11, "38;2;85;255;255", "38;5;87", "96", "1;36", ";1", nullptr, nullptr, nullptr},
        {12, "38;2;255;85;85", "38;5;203", "91", "1;31", ";1", nullptr, nullptr, nullptr},
        {13, "38;2;255;85;255", "38;5;207", "95", "1;35", ";1", nullptr, nullptr, nullptr},
        {14, "38;2;255;255;85", "38;5;227", "93", "1;33", ";1", nullptr, nullptr, nullptr},
        {15, "38;2;255;255;255", "38;5;231", "97", "1;37", ";1", nullptr, nullptr, nullptr},
    };
    // The foreground always goes first; the background checks below reuse this with black as the
    // foreground.
    auto on_black = [](const char* fg, const char* bg) {
        return std::string("\x1b[0;") + fg + ";" + bg + "m";
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sgr(c.colour, ColourMode::kDirect), on_black(c.direct, "48;2;0;0;0")) << c.colour;
        EXPECT_EQ(sgr(c.colour, ColourMode::kCube), on_black(c.cube, "48;5;16")) << c.colour;
        EXPECT_EQ(sgr(c.colour, ColourMode::kSixteen), on_black(c.sixteen, "40")) << c.colour;
        EXPECT_EQ(sgr(c.colour, ColourMode::kEight), on_black(c.eight, "40")) << c.colour;
        EXPECT_EQ(sgr(c.colour, ColourMode::kMonochrome), std::string("\x1b[0") + c.mono + "m") << c.colour;
        // Colours 8 to 15 have no background form: shifted left by four, their top bit would mean
        // blinking. Their background strings are null and must not reach on_black.
        if (!c.direct_bg) continue;
        EXPECT_EQ(sgr(c.colour << 4, ColourMode::kDirect), on_black("38;2;0;0;0", c.direct_bg)) << c.colour;
        EXPECT_EQ(sgr(c.colour << 4, ColourMode::kCube), on_black("38;5;16", c.cube_bg)) << c.colour;
        EXPECT_EQ(sgr(c.colour << 4, ColourMode::kSixteen), on_black("30", c.ansi_bg)) << c.colour;
        EXPECT_EQ(sgr(c.colour << 4, ColourMode::kEight), on_black("30", c.ansi_bg)) << c.colour;
    }
}

// From yellow on blue to white on blue: where only the foreground changes it
// is sent alone, unless it also sets bold (8 colours) or more (monochrome).
TEST(Writer, AForegroundChangeAloneSendsTheForeground) {
    struct Case {
        ColourMode colours;
        const char* want;
    };
    // With eight colours white needs bold, which goes out in a full sequence with the background
    // repeated; the first three modes need just the new foreground.
    const Case cases[] = {
        {ColourMode::kDirect, "\x1b[38;2;255;255;255mb"},
        {ColourMode::kCube, "\x1b[38;5;231mb"},
        {ColourMode::kSixteen, "\x1b[97mb"},
        {ColourMode::kEight, "\x1b[0;1;37;44mb"},
        {ColourMode::kMonochrome, "\x1b[0;1;7mb"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.caps.colours = c.colours;
        f.flush();
        f.screen[(3 - 1) * 80 + 4 - 1] = Cell{'a', 0x1E};
        f.screen[(3 - 1) * 80 + 5 - 1] = Cell{'b', 0x1F};
        f.screen[(3 - 1) * 80 + 6 - 1] = Cell{'c', 0x9F};  // blinking: the whole SGR again
        const std::string out = f.flush();
        const std::string first = sgr(0x1E, c.colours) + "a";
        // The output is cut in three: the move (6 bytes) with the first cell, the second cell, the
        // third. This one is an ASSERT because the later offsets count on it.
        ASSERT_EQ(out.substr(0, 6 + first.size()), "\x1b[3;4H" + first) << static_cast<int>(c.colours);
        EXPECT_EQ(out.substr(6 + first.size(), std::string(c.want).size()), c.want)
            << static_cast<int>(c.colours);
        EXPECT_EQ(out.substr(6 + first.size() + std::string(c.want).size()), sgr(0x9F, c.colours) + "c")
            << static_cast<int>(c.colours);
    }
}

TEST(Writer, ColourModeFollowsTheTerminalAndTheSetting) {
    struct Case {
        int colours;
        bool truecolour;
        bool pc;
        ColourMode want;
    };
    // Truecolour matters only at 256 colours with the setting on; with it off, 256 comes down to
    // sixteen. The rows for 16, 8 and 0 expect the same mode whichever way both flags stand.
    const Case cases[] = {
        {256, true, true, ColourMode::kDirect},   {256, false, true, ColourMode::kCube},
        {256, true, false, ColourMode::kSixteen}, {256, false, false, ColourMode::kSixteen},
        {16, true, true, ColourMode::kSixteen},   {16, false, false, ColourMode::kSixteen},
        {8, true, true, ColourMode::kEight},      {8, false, false, ColourMode::kEight},
        {0, true, true, ColourMode::kMonochrome}, {0, false, false, ColourMode::kMonochrome},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colour_mode(c.colours, c.truecolour, c.pc), c.want)
            << c.colours << " " << c.truecolour << " " << c.pc;
}

TEST(Writer, LineDrawingFallsBackWithoutUtf8) {
    struct Case {
        GlyphMode mode;
        std::string acsc;
        const char* want;
    };
    // acsc is a list of pairs, the standard letter and then the byte this terminal wants: "llqq"
    // maps letters to themselves, "l\xDA" maps l to 0xDA. A corner with no double form falls back
    // to the single one, and a run of line drawing is wrapped once in smacs and rmacs. The
    // literals are split before "e" because e is a hex digit and would be read as part of \x0f.
    const Case cases[] = {
        {GlyphMode::kUtf8, "", "┌─╗é"},
        {GlyphMode::kAcs, "llqqkkxx",
         "\x0elqk\x0f"
         "e"},
        {GlyphMode::kAcs, "l\xDAq\xC4k\xBF",
         "\x0e\xDA\xC4\xBF\x0f"
         "e"},  // Linux console pairs
        {GlyphMode::kAcs, "", "+-+e"},
        {GlyphMode::kAscii, "lqkx", "+-+e"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.caps.glyphs = c.mode;
        f.caps.acsc = c.acsc;
        f.caps.smacs = "\x0e";
        f.caps.rmacs = "\x0f";
        f.flush();
        // The literal becomes one code page 437 byte per character, so each byte fills one cell.
        std::string_view text = "┌─╗é"_cp;
        for (std::size_t i = 0; i < text.size(); ++i)
            f.screen[i] = Cell{static_cast<std::uint8_t>(text[i]), 0x07};
        std::string out = f.flush();
        EXPECT_EQ(out, std::string("\x1b[H") + c.want);
    }
}

// In a one-byte locale (ISO 8859-1 here) each character the locale has is
// written as its byte; box drawing stays on the line-drawing set, and what
// the locale lacks gets its ASCII stand-in.
TEST(Writer, OneByteLocaleWritesItsOwnCharacters) {
    // Indexed by byte minus 0x80, with zero where the locale has no character: é, U+00E9, sits at
    // 0x69 and is written as byte 0xE9. Bytes 0x80 to 0x9F stay zero.
    std::array<char32_t, 128> latin1{};
    for (char32_t u = 0xA0; u <= 0xFF; ++u) latin1[u - 0x80] = u;
    for (GlyphMode mode : {GlyphMode::kAcs, GlyphMode::kAscii}) {
        Fixture f;
        f.caps.glyphs = mode;
        f.caps.acsc = "qqxx";
        f.caps.smacs = "\x0e";
        f.caps.rmacs = "\x0f";
        f.caps.locale = locale_glyphs(latin1);
        f.flush();
        std::string_view text = "Café niño ü─£≥"_cp;
        for (std::size_t i = 0; i < text.size(); ++i)
            f.screen[i] = Cell{static_cast<std::uint8_t>(text[i]), 0x07};
        const std::string box = mode == GlyphMode::kAcs ? "\x0eq\x0f" : "-";
        EXPECT_EQ(f.flush(), "\x1b[HCaf\xe9 ni\xf1o \xfc" + box + "\xa3>");
    }
}

TEST(Writer, CursorFollowsPositionVisibilityAndShape) {
    Fixture f;
    f.caps.cursor_insert_shape = "\x1b[2 q";
    f.caps.cursor_overwrite_shape = "\x1b[4 q";
    f.flush();
    f.cur = Cursor{5, 7, true, false};
    // The cursor is moved and shaped before it is shown, so it does not appear in the wrong place
    // or form.
    EXPECT_EQ(f.flush(), "\x1b[5;7H\x1b[4 q\x1b[?25h");
    f.cur.insert = true;
    EXPECT_EQ(f.flush(), "\x1b[2 q");
    f.screen[0] = Cell{'z', 0x07};
    // Hidden while drawing, back at its place after.
    EXPECT_EQ(f.flush(), "\x1b[?25l\x1b[Hz\x1b[5;7H\x1b[?25h");
    f.cur.visible = false;
    EXPECT_EQ(f.flush(), "\x1b[?25l");
}

// A terminal without Ss never gets a shape: its user's own cursor stays.
TEST(Writer, NoShapeWhereTheTerminalHasNone) {
    Fixture f;
    f.flush();
    f.cur = Cursor{5, 7, true, false};
    EXPECT_EQ(f.flush(), "\x1b[5;7H\x1b[?25h");
    f.cur.insert = true;
    EXPECT_EQ(f.flush(), "");
}

TEST(Writer, CursorTakesTheColourOfTheCellsForeground) {
    Fixture f;
    f.caps.cursor_colour_before = "\x1b]12;";
    f.caps.cursor_colour_after = "\x07";
    f.caps.cursor_overwrite_shape = "\x1b[4 q";
    f.screen[(5 - 1) * 80 + 7 - 1] = Cell{'a', 0x1E};  // yellow on blue
    f.screen[(5 - 1) * 80 + 8 - 1] = Cell{'b', 0x1F};  // white on blue
    f.screen[(5 - 1) * 80 + 9 - 1] = Cell{'c', 0x1E};
    f.screen[(5 - 1) * 80 + 10 - 1] = Cell{'d', 0x4E};  // yellow on red
    // The cells are painted while the cursor is hidden, so the flushes below carry cursor
    // sequences alone.
    f.flush();
    f.cur = Cursor{5, 7, true, false};
    EXPECT_EQ(f.flush(), "\x1b[5;7H\x1b[4 q\x1b]12;rgb:ff/ff/55\x07\x1b[?25h");
    f.cur.col = 8;
    EXPECT_EQ(f.flush(), "\x1b[1C\x1b]12;rgb:ff/ff/ff\x07");
    f.cur.col = 9;
    EXPECT_EQ(f.flush(), "\x1b[1C\x1b]12;rgb:ff/ff/55\x07");
    f.cur.col = 10;
    EXPECT_EQ(f.flush(), "\x1b[1C") << "the same foreground: the colour is not sent again";
    // A repaint sends the colour again; a monochrome terminal never gets one.
    invalidate(f.state);
    EXPECT_NE(f.flush().find("\x1b]12;rgb:ff/ff/55\x07"), std::string::npos);
    // These capabilities still hold the colour strings, so it is the monochrome mode that keeps
    // them from being sent.
    Fixture mono;
    mono.caps = f.caps;
    mono.caps.colours = ColourMode::kMonochrome;
    mono.cur = f.cur;
    EXPECT_EQ(mono.flush().find("\x1b]12;"), std::string::npos);
}

TEST(Writer, CursorStandsOutWhereForegroundIsBackground) {
    struct Case {
        int attr;
        std::uint32_t want;
    };
    // The cursor takes the foreground unless it equals the background; then it is white on the
    // dark 0x11 and 0x00, black on the lighter 0x33 and 0x77. Blinking is not part of the
    // background: 0x9E is yellow on 1.
    const Case cases[] = {
        {0x1E, 0xFFFF55}, {0x07, 0xAAAAAA}, {0x70, 0x000000}, {0x11, 0xFFFFFF},
        {0x77, 0x000000}, {0x00, 0xFFFFFF}, {0x33, 0x000000}, {0x9E, 0xFFFF55},
    };
    for (const Case& c : cases) EXPECT_EQ(cursor_rgb(c.attr), c.want) << std::hex << c.attr;
}

TEST(Writer, InvalidateRepaints) {
    Fixture f;
    f.flush();
    // Nothing on the screen has changed, so without this call the next flush would be empty.
    invalidate(f.state);
    EXPECT_GE(f.flush().size(), 2000u);
}

}  // namespace
