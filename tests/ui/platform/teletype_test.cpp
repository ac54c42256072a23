/*
 * Writes text at the cursor as a teletype would, with control characters that move the cursor,
 * wrapping at the right edge and scrolling at the bottom. The cursor and the page carry over from
 * one write to the next within a test.
 */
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

}  // namespace
