#include "ui/widgets/window.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "ui/platform/headless.h"
#include "ui/platform/screen.h"

namespace {

using namespace platform;
using base::operator""_cp;
namespace hl = platform::headless;

class WindowTest : public ::testing::Test {
protected:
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
    const Case cases[] = {
        {0, "      ", "      ", "      "},
        {1, "╔════╗", "║    ║", "╚════╝"},
        {2, "┌────┐", "│    │", "└────┘"},
        {3, "╒════╕", "│    │", "╘════╛"},
        {4, "╓────╖", "║    ║", "╙────╜"},
        {5, "█▀▀▀▀█", "█    █", "█▄▄▄▄█"},
        {Frame("+-+|+=+!"_cp), "+----+", "!    |", "+====+"},
    };
    for (const Case& c : cases) {
        DRAWWIN("", 1, 3, 10, 5, 15, 0x1E, c.frame, 0, 0);
        EXPECT_EQ(row_text(3, 10, 15), c.top);
        EXPECT_EQ(row_text(4, 10, 15), c.middle);
        EXPECT_EQ(row_text(5, 10, 15), c.bottom);
        for (int col = 10; col <= 15; ++col) EXPECT_EQ(hl::attr_at(4, col), 0x1E);
    }
}

TEST_F(WindowTest, HeightOneHasNoFrame) {
    DRAWWIN("", 1, 7, 10, 7, 15, 0x70, 1, 0, 0);
    EXPECT_EQ(row_text(7, 10, 15), "      ");
}

TEST_F(WindowTest, TitlePositionsAndJunctions) {
    struct Case {
        int position;
        int style;
        int row;
        const char* text;  // columns 10 to 29 of that row
    };
    // Window columns 10-29 (width 20), rows 3-8; title "Ab" (length 2).
    const Case cases[] = {
        {1, 1, 3, "╔═╡Ab╞═════════════╗"},
        {2, 2, 3, "┌───────┤Ab├───────┐"},
        {3, 3, 3, "╒═════════════╡Ab╞═╕"},
        {4, 4, 8, "╙─┤Ab├─────────────╜"},
        {5, 5, 8, "█▄▄▄▄▄▄▄▄Ab▄▄▄▄▄▄▄▄█"},
        {6, 1, 8, "╚═════════════╡Ab╞═╝"},
        {9, 2, 3, "┌─┤Ab├─────────────┐"},
        {-2, 0, 3, "         Ab         "},
    };
    for (const Case& c : cases) {
        DRAWWIN("Ab", c.position, 3, 10, 8, 29, 0x1F, c.style, 0, 0);
        EXPECT_EQ(row_text(c.row, 10, 29), c.text) << "position " << c.position;
    }
}

TEST_F(WindowTest, ReversedTitleSwapsColoursAndDropsIntensity) {
    DRAWWIN("Ab", -1, 3, 10, 8, 29, 0x1E, 2, 0, 0);
    EXPECT_EQ(hl::attr_at(3, 12), 0x1E);  // junction in the window colour
    EXPECT_EQ(hl::attr_at(3, 13), 0x61);  // yellow on blue -> blue on brown
    EXPECT_EQ(hl::attr_at(3, 15), 0x1E);
}

TEST_F(WindowTest, EmptyTitleDrawsNoJunctions) {
    DRAWWIN("", 2, 3, 10, 8, 29, 0x1F, 2, 0, 0);
    EXPECT_EQ(row_text(3, 10, 29), "┌──────────────────┐");
}

TEST_F(WindowTest, ShadowsDarkenWithoutTouchingCharacters) {
    struct Case {
        int shadow;
        int row, col;  // a cell that must be shadowed
        int clear_row, clear_col;  // a neighbour that must not be
    };
    // Window rows 5-8, columns 20-30.
    const Case cases[] = {
        {4, 9, 22, 9, 21},   {4, 6, 31, 5, 31}, {4, 9, 32, 9, 33},
        {5, 9, 18, 9, 29},   {5, 6, 18, 5, 18}, {3, 4, 22, 4, 21},
        {3, 7, 32, 8, 32},   {2, 4, 18, 4, 29}, {2, 7, 19, 8, 19},
    };
    for (const Case& c : cases) {
        SetUp();
        unsigned char before = hl::char_at(c.row, c.col);
        int neighbour = hl::attr_at(c.clear_row, c.clear_col);
        DRAWWIN("", 1, 5, 20, 8, 30, 0x1F, 2, c.shadow, 0);
        EXPECT_EQ(hl::attr_at(c.row, c.col), 0x08) << c.shadow;
        EXPECT_EQ(hl::char_at(c.row, c.col), before);
        EXPECT_EQ(hl::attr_at(c.clear_row, c.clear_col), neighbour) << c.shadow;
    }
}

TEST_F(WindowTest, ExplodeTakesTimeOnTheClockAndEndsLikeAPlainWindow) {
    DRAWWIN("T", 1, 5, 20, 16, 60, 0x1F, 1, 4, 0);
    std::string plain = hl::screen_text();
    SetUp();
    auto t0 = hl::now();
    DRAWWIN("T", 1, 5, 20, 16, 60, 0x1F, 1, -4, 0);
    EXPECT_GT(hl::now() - t0, 20'000);  // tens of milliseconds of animation
    EXPECT_LT(hl::now() - t0, 500'000);
    EXPECT_EQ(hl::screen_text(), plain);
    EXPECT_EQ(hl::attr_at(17, 25), 0x08);
    EXPECT_TRUE(hl::sounds().empty());
}

TEST_F(WindowTest, SoundsOfAWindow) {
    DRAWWIN("", 1, 5, 20, 16, 60, 0x1F, 1, -4, 1);
    auto s = hl::sounds();
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s.front().frequency_hz, 659);   // 1,193,182 / 1,810
    EXPECT_EQ(s.back().frequency_hz, 119318);  // divisor 10
    EXPECT_NEAR(s.front().duration_ms, 19 * 700 / 1193.182, 0.01);
    hl::clear_sounds();
    DRAWWIN("", 1, 5, 20, 16, 60, 0x1F, 1, 4, 1);  // no explode: the sweep is silent
    EXPECT_TRUE(hl::sounds().empty());
    DRAWWIN("", 1, 5, 20, 16, 60, 0x1F, 1, 0, 2);
    ASSERT_EQ(hl::sounds().size(), 1u);
    EXPECT_EQ(hl::sounds()[0].frequency_hz, 1356);
    hl::clear_sounds();
    DRAWWIN("", 1, 5, 20, 16, 60, 0x1F, 1, 0, 3);
    ASSERT_EQ(hl::sounds().size(), 1u);
    EXPECT_EQ(hl::sounds()[0].kind, SoundKind::bell);
}

TEST_F(WindowTest, NestedWindowsCloseBackToTheSameScreen) {
    Screen before = video();
    WinStack stack;
    OPENWIN("One", 2, 2, 3, 20, 78, 0x1F, 1, 4, 0, stack);
    Screen middle = video();
    OPENWIN("Two", -5, 10, 1, 25, 40, 0x4E, 5, -5, 1, stack);  // shadow off the screen's edge
    EXPECT_EQ(stack.entries.size(), 2u);
    CLOSEWIN(stack);
    EXPECT_EQ(video(), middle);
    hl::clear_sounds();
    CLOSEWIN(stack);
    EXPECT_EQ(video(), before);
    EXPECT_TRUE(hl::sounds().empty());
    CLOSEWIN(stack);  // empty stack: nothing happens
    EXPECT_EQ(video(), before);
}

TEST_F(WindowTest, ClosingAnExplodedWindowWithSoundPlaysTheFallingSweep) {
    WinStack stack;
    OPENWIN("", 1, 5, 20, 16, 60, 0x1F, 1, -4, 1, stack);
    hl::clear_sounds();
    CLOSEWIN(stack);
    auto s = hl::sounds();
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s.front().frequency_hz, 11932);  // divisor 100
    EXPECT_EQ(s.back().frequency_hz, 426);     // divisor 2,800
}

}  // namespace
