/*
 * Draws windows on a headless screen and compares characters, colours, recorded sounds and elapsed
 * time with what is expected. Each test starts from a patterned background, so a cell that is
 * wrongly changed or not put back shows up. draw_window() only paints, while open_window() also
 * adds an entry to a WindowStack from which close_window() restores the screen, newest window
 * first. Sounds pile up in the headless log until they are cleared, so tests clear it before the
 * call they want to measure.
 */
#include "ui/widgets/window.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "ui/platform/headless.h"
#include "ui/platform/screen.h"

namespace {

using namespace platform;
using namespace widgets;
using base::operator""_cp;
namespace hl = platform::headless;

class WindowTest : public ::testing::Test {
protected:
    // Both character and colour depend on row and column: row 3, column 10 gets 'a' + 13 = 'n' and
    // colour 9 + 10 = 0x13. Loops over cases call this again to remove the previous window.
    void SetUp() override {
        hl::reset();
        // A patterned background makes any stray or missing restore visible.
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                cell(r, c) = Cell{static_cast<std::uint8_t>('a' + (r + c) % 26),
                                  static_cast<std::uint8_t>((r * 3 + c) & 0x7F)};
    }
    // Columns from..to of a screen row, as UTF-8.
    static std::string row_text(int row, int from, int to) {
        // In CP437 one byte is one column, so substr can cut by column number; in UTF-8 a box
        // character takes three bytes and the cut would fall in the wrong place.
        std::string cp = base::to_cp437(hl::screen_line(row));
        return base::to_utf8(cp.substr(from - 1, to - from + 1));
    }
};

TEST_F(WindowTest, FrameStyles) {
    struct Case {
        Frame frame;
        const char* top;
        const char* middle;
        const char* bottom;
    };
    // A custom frame string runs clockwise from the top left corner: in "+-+|+=+!" the "-" comes
    // out on top, "|" on the right, "=" at the bottom and "!" on the left.
    const Case cases[] = {
        {FrameStyle::kBlank, "      ", "      ", "      "},
        {FrameStyle::kDouble, "╔════╗", "║    ║", "╚════╝"},
        {FrameStyle::kSingle, "┌────┐", "│    │", "└────┘"},
        {FrameStyle::kDoubleAcross, "╒════╕", "│    │", "╘════╛"},
        {FrameStyle::kDoubleDown, "╓────╖", "║    ║", "╙────╜"},
        {FrameStyle::kSolid, "█▀▀▀▀█", "█    █", "█▄▄▄▄█"},
        {static_cast<FrameStyle>(6), "      ", "      ", "      "},  // no such style: blanks
        {Frame("+-+|+=+!"_cp), "+----+", "!    |", "+====+"},
    };
    for (const Case& c : cases) {
        draw_window({.top = 3, .left = 10, .bottom = 5, .right = 15, .attr = 0x1E, .frame = c.frame});
        EXPECT_EQ(row_text(3, 10, 15), c.top);
        EXPECT_EQ(row_text(4, 10, 15), c.middle);
        EXPECT_EQ(row_text(5, 10, 15), c.bottom);
        for (int col = 10; col <= 15; ++col) EXPECT_EQ(hl::attr_at(4, col), 0x1E);
    }
}

TEST_F(WindowTest, HeightOneHasNoFrame) {
    draw_window({.top = 7, .left = 10, .bottom = 7, .right = 15, .attr = 0x70, .frame = FrameStyle::kDouble});
    EXPECT_EQ(row_text(7, 10, 15), "      ");
}

TEST_F(WindowTest, TitlePositionsAndJunctions) {
    // A title on the left starts three columns in, at column 13, after the corner, one edge cell
    // and the junction; on the right it mirrors that and ends at column 26. Centred, it has (20 -
    // 2) / 2 = 9 cells before it and starts at column 19. The junctions follow the horizontal
    // edge: double lines get "╡╞", single lines "┤├", and solid or blank frames none.
    struct Case {
        TitlePlace place;
        bool reversed;
        FrameStyle style;
        int row;
        const char* text;  // columns 10 to 29 of that row
    };
    // Window columns 10-29 (width 20), rows 3-8; title "Ab" (length 2).
    const Case cases[] = {
        {TitlePlace::kTopLeft, false, FrameStyle::kDouble, 3, "╔═╡Ab╞═════════════╗"},
        {TitlePlace::kTopCentre, false, FrameStyle::kSingle, 3, "┌───────┤Ab├───────┐"},
        {TitlePlace::kTopRight, false, FrameStyle::kDoubleAcross, 3, "╒═════════════╡Ab╞═╕"},
        {TitlePlace::kBottomLeft, false, FrameStyle::kDoubleDown, 8, "╙─┤Ab├─────────────╜"},
        {TitlePlace::kBottomCentre, false, FrameStyle::kSolid, 8, "█▄▄▄▄▄▄▄▄Ab▄▄▄▄▄▄▄▄█"},
        {TitlePlace::kBottomRight, false, FrameStyle::kDouble, 8, "╚═════════════╡Ab╞═╝"},
        {static_cast<TitlePlace>(9), false, FrameStyle::kSingle, 3, "┌─┤Ab├─────────────┐"},  // top left
        {TitlePlace::kTopCentre, true, FrameStyle::kBlank, 3, "         Ab         "},
    };
    for (const Case& c : cases) {
        draw_window({.title = "Ab",
                     .title_place = c.place,
                     .reversed_title = c.reversed,
                     .top = 3,
                     .left = 10,
                     .bottom = 8,
                     .right = 29,
                     .attr = 0x1F,
                     .frame = c.style});
        EXPECT_EQ(row_text(c.row, 10, 29), c.text) << "place " << static_cast<int>(c.place);
    }
}

// The foreground 0xE loses its intensity bit and becomes 6, then changes places with the
// background 1, giving 0x61. With the bit kept, 0xE1 would set the top bit, which text mode
// normally reads as blink.
TEST_F(WindowTest, ReversedTitleSwapsColoursAndDropsIntensity) {
    draw_window({.title = "Ab",
                 .reversed_title = true,
                 .top = 3,
                 .left = 10,
                 .bottom = 8,
                 .right = 29,
                 .attr = 0x1E});
    EXPECT_EQ(hl::attr_at(3, 12), 0x1E);  // junction in the window colour
    EXPECT_EQ(hl::attr_at(3, 13), 0x61);  // yellow on blue -> blue on brown
    EXPECT_EQ(hl::attr_at(3, 15), 0x1E);
}

TEST_F(WindowTest, EmptyTitleDrawsNoJunctions) {
    draw_window({.title_place = TitlePlace::kTopCentre,
                 .top = 3,
                 .left = 10,
                 .bottom = 8,
                 .right = 29,
                 .attr = 0x1F});
    EXPECT_EQ(row_text(3, 10, 29), "┌──────────────────┐");
}

// The shadow is the window's rectangle moved by one row and two columns. Below right it covers
// rows 6-9 and columns 22-32, of which the part outside the window shows; so 9,22 is dark, while
// 9,21 and 5,31 are not.
TEST_F(WindowTest, ShadowsDarkenWithoutTouchingCharacters) {
    struct Case {
        Shadow shadow;
        int row, col;              // a cell that must be shadowed
        int clear_row, clear_col;  // a neighbour that must not be
    };
    // Window rows 5-8, columns 20-30.
    constexpr Shadow kBR = Shadow::kBelowRight, kBL = Shadow::kBelowLeft, kAR = Shadow::kAboveRight,
                     kAL = Shadow::kAboveLeft;
    const Case cases[] = {
        {kBR, 9, 22, 9, 21}, {kBR, 6, 31, 5, 31}, {kBR, 9, 32, 9, 33},
        {kBL, 9, 18, 9, 29}, {kBL, 6, 18, 5, 18}, {kAR, 4, 22, 4, 21},
        {kAR, 7, 32, 8, 32}, {kAL, 4, 18, 4, 29}, {kAL, 7, 19, 8, 19},
    };
    for (const Case& c : cases) {
        SetUp();
        // Read before drawing, as the background still holds its pattern here. None of the cells
        // tested starts out as 0x08.
        unsigned char before = hl::char_at(c.row, c.col);
        int neighbour = hl::attr_at(c.clear_row, c.clear_col);
        draw_window({.top = 5, .left = 20, .bottom = 8, .right = 30, .attr = 0x1F, .shadow = c.shadow});
        EXPECT_EQ(hl::attr_at(c.row, c.col), 0x08) << static_cast<int>(c.shadow);
        EXPECT_EQ(hl::char_at(c.row, c.col), before);
        EXPECT_EQ(hl::attr_at(c.clear_row, c.clear_col), neighbour) << static_cast<int>(c.shadow);
    }
}

TEST_F(WindowTest, ExplodeTakesTimeOnTheClockAndEndsLikeAPlainWindow) {
    const Window plain_window{.title = "T",
                              .top = 5,
                              .left = 20,
                              .bottom = 16,
                              .right = 60,
                              .attr = 0x1F,
                              .frame = FrameStyle::kDouble,
                              .shadow = Shadow::kBelowRight};
    draw_window(plain_window);
    std::string plain = hl::screen_text();
    // Back to the pattern, so that anything the growing boxes leave behind would differ from the
    // plain picture.
    SetUp();
    auto t0 = hl::now();
    Window exploding = plain_window;
    exploding.explode = true;
    draw_window(exploding);
    EXPECT_GT(hl::now() - t0, 20'000);  // tens of milliseconds of animation
    EXPECT_LT(hl::now() - t0, 500'000);
    EXPECT_EQ(hl::screen_text(), plain);
    // The comparison above covers text only, so the shadow's colour is checked on its own, in the
    // row under the window.
    EXPECT_EQ(hl::attr_at(17, 25), 0x08);
    EXPECT_TRUE(hl::sounds().empty());
}

// Window rows 5-16, columns 20-60, double frame.
Window big_window(Sound sound, bool explode, Shadow shadow = Shadow::kBelowRight) {
    return {.top = 5,
            .left = 20,
            .bottom = 16,
            .right = 60,
            .attr = 0x1F,
            .frame = FrameStyle::kDouble,
            .shadow = shadow,
            .explode = explode,
            .sound = sound};
}

// The sweep is ten tones whose timer divisor falls from 1,810 to 10, so the pitch rises. It needs
// explode, whereas the tick and the bell sound without it.
TEST_F(WindowTest, SoundsOfAWindow) {
    draw_window(big_window(Sound::kSweep, true));
    auto s = hl::sounds();
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s.front().frequency_hz, 659);    // 1,193,182 / 1,810
    EXPECT_EQ(s.back().frequency_hz, 119318);  // divisor 10
    EXPECT_NEAR(s.front().duration_ms, 19 * 700 / 1193.182, 0.01);
    hl::clear_sounds();
    draw_window(big_window(Sound::kSweep, false));  // no explode: the sweep is silent
    EXPECT_TRUE(hl::sounds().empty());
    draw_window(big_window(Sound::kTick, false, Shadow::kNone));
    ASSERT_EQ(hl::sounds().size(), 1u);
    EXPECT_EQ(hl::sounds()[0].frequency_hz, 1356);
    hl::clear_sounds();
    draw_window(big_window(Sound::kBell, false, Shadow::kNone));
    ASSERT_EQ(hl::sounds().size(), 1u);
    EXPECT_EQ(hl::sounds()[0].kind, SoundKind::kBell);
}

// "Two" overlaps "One" and touches the left and bottom edges, so its whole shadow, in columns -1
// and 0 and row 26, falls off the screen and must be clipped. Closing it has to bring back the
// part of "One" it covered, and closing "One" the original pattern.
TEST_F(WindowTest, NestedWindowsCloseBackToTheSameScreen) {
    Screen before = video();
    WindowStack stack;
    open_window({.title = "One",
                 .title_place = TitlePlace::kTopCentre,
                 .top = 2,
                 .left = 3,
                 .bottom = 20,
                 .right = 78,
                 .attr = 0x1F,
                 .frame = FrameStyle::kDouble,
                 .shadow = Shadow::kBelowRight},
                stack);
    Screen middle = video();
    open_window({.title = "Two",
                 .title_place = TitlePlace::kBottomCentre,
                 .reversed_title = true,
                 .top = 10,
                 .left = 1,
                 .bottom = 25,
                 .right = 40,
                 .attr = 0x4E,
                 .frame = FrameStyle::kSolid,
                 .shadow = Shadow::kBelowLeft,  // off the screen's edge
                 .explode = true,
                 .sound = Sound::kSweep},
                stack);
    EXPECT_EQ(stack.entries.size(), 2u);
    close_window(stack);
    EXPECT_EQ(video(), middle);
    // Drops the sweeps of "Two", so the log shows that "One", which has no sound, closes silently.
    hl::clear_sounds();
    close_window(stack);
    EXPECT_EQ(video(), before);
    EXPECT_TRUE(hl::sounds().empty());
    close_window(stack);  // empty stack: nothing happens
    EXPECT_EQ(video(), before);
}

// close_window() gets nothing but the stack, so the choice of explosion and sound must come from
// the entry made on opening. The divisor now grows from 100 to 2,800 and the pitch falls;
// 1,193,182 / 100 = 11,931.82 is logged as 11,932, rounded to the nearest.
TEST_F(WindowTest, ClosingAnExplodedWindowWithSoundPlaysTheFallingSweep) {
    WindowStack stack;
    open_window(big_window(Sound::kSweep, true), stack);
    hl::clear_sounds();
    close_window(stack);
    auto s = hl::sounds();
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s.front().frequency_hz, 11932);  // divisor 100
    EXPECT_EQ(s.back().frequency_hz, 426);     // divisor 2,800
}

}  // namespace
