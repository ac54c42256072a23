#include "ui/platform/teletype.h"

#include <gtest/gtest.h>

#include "ui/platform/headless.h"
#include "ui/platform/screen.h"
#include "ui/platform/video.h"

namespace {

namespace hl = platform::headless;

class TeletypeTest : public ::testing::Test {
protected:
    void SetUp() override { hl::reset(); }
};

TEST_F(TeletypeTest, WritesAtTheCursorInTheAttributeAndMovesOn) {
    platform::locate(3, 5);
    // The line break leads to row 4, column 1; after cd the backspace returns to column 2, where X
    // replaces d.
    platform::write_teletype("ab\r\ncd\bX", 0x1F);
    EXPECT_EQ(hl::screen_line(3).substr(4, 2), "ab");
    EXPECT_EQ(hl::attr_at(3, 5), 0x1F);
    EXPECT_EQ(hl::screen_line(4).substr(0, 2), "cX");
    EXPECT_EQ(platform::cursor().row, 4);
    EXPECT_EQ(platform::cursor().col, 3);
    platform::locate(6, 1);
    // Backspace stops at column 1 and does not climb to row 5.
    platform::write_teletype("\b\b", 0x07);
    EXPECT_EQ(platform::cursor().col, 1);
    // Characters below 32 that move nothing show as their glyphs.
    platform::write_teletype("\x1B", 0x07);
    EXPECT_EQ(hl::char_at(6, 1), 0x1B);
}

TEST_F(TeletypeTest, WrapsAfterColumn80AndScrollsAtTheBottom) {
    platform::cell(1, 1).ch = 'T';
    platform::locate(24, 79);
    // This fills row 24 and puts z on row 25 without scrolling yet.
    platform::write_teletype("xyz", 0x4E);
    EXPECT_EQ(hl::char_at(24, 80), 'y');
    EXPECT_EQ(hl::char_at(25, 1), 'z');
    // The line feed on row 25 scrolls the page, which lifts z to row 24.
    platform::write_teletype("\r\nlast", 0x4E);
    // The top line went; the new bottom line is blank in the attribute.
    EXPECT_EQ(hl::char_at(1, 1), ' ');
    EXPECT_EQ(hl::char_at(24, 1), 'z');
    EXPECT_EQ(hl::screen_line(25).substr(0, 5), "last ");
    EXPECT_EQ(hl::attr_at(25, 80), 0x4E);
    EXPECT_EQ(platform::cursor().row, 25);
    EXPECT_EQ(platform::cursor().col, 5);
}

// A full row holds the wrap until the next character: its CR LF ends that
// row only, also on the bottom row, where nothing scrolls until it must.
TEST_F(TeletypeTest, AFullRowWaitsForTheNextCharacterBeforeItWraps) {
    struct Case {
        const char* what;
        int row;
        const char* after;  // written after the 80 characters
        int cursor_row;
        int cursor_col;
        int next_text_row;  // where "next" of `after` stands, 0: nowhere
    };
    const Case cases[] = {
        {"CR LF ends the row", 3, "\r\nnext", 4, 5, 4},
        {"a character wraps", 3, "next", 4, 5, 4},
        {"the bell keeps the wrap", 3, "\anext", 4, 5, 4},
        {"a backspace takes it back", 3, "\b", 3, 79, 0},
        {"on the bottom row CR LF scrolls once", 25, "\r\nnext", 25, 5, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hl::reset();
        platform::cell(1, 1).ch = 'T';
        platform::locate(c.row, 1);
        platform::write_teletype(std::string(79, '-') + "|", 0x1B);
        EXPECT_EQ(platform::cursor().row, c.row);
        EXPECT_EQ(platform::cursor().col, 80);
        EXPECT_EQ(hl::char_at(1, 1), 'T') << "nothing scrolled yet";
        platform::write_teletype(c.after, 0x1B);
        EXPECT_EQ(platform::cursor().row, c.cursor_row);
        EXPECT_EQ(platform::cursor().col, c.cursor_col);
        const int full_row = c.row == 25 ? 24 : c.row;
        EXPECT_EQ(hl::char_at(full_row, 80), '|');
        if (c.next_text_row > 0) {
            EXPECT_EQ(hl::screen_line(c.next_text_row).substr(0, 5), "next ");
        }
        // One row went up at most: the row above the full one is whole.
        if (c.row == 25) {
            EXPECT_EQ(hl::char_at(1, 1), ' ');
            EXPECT_EQ(hl::char_at(23, 1), ' ');
        }
    }
    // The wrap waits only while the cursor stays on the cell.
    hl::reset();
    platform::locate(5, 1);
    platform::write_teletype(std::string(80, 'x'), 0x07);
    platform::locate(7, 80);
    platform::write_teletype("ab", 0x07);
    EXPECT_EQ(hl::char_at(7, 80), 'a');
    EXPECT_EQ(hl::char_at(8, 1), 'b');
}

}  // namespace
