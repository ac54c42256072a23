/*
 * Draws on the 80 x 25 text page through the platform functions and reads the cells back from the
 * headless backend. Each test starts from a reset page of spaces with attribute 0x07. Rows and
 * columns count from 1, while the strings read back count from 0, so column 79 is substr(78).
 */
#include "ui/platform/screen.h"

#include <gtest/gtest.h>

#include "ui/platform/headless.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { hl::reset(); }
    // Rows 1-25 hold "A".."Y" in column 1 with attribute = row.
    void label_rows() {
        // Letter and attribute both tell the row a cell came from: row 3 holds C with attribute 3.
        for (int r = 1; r <= kRows; ++r) write_text(std::string(1, char('A' + r - 1)), r, 1, r);
    }
    std::string column_one() {
        std::string s;
        for (int r = 1; r <= kRows; ++r) s += static_cast<char>(hl::char_at(r, 1));
        return s;
    }
};

TEST_F(ScreenTest, WriteTextRunsOnIntoTheNextRowAndStopsAtTheEnd) {
    write_text("abcd", 3, 79, 0x1E);
    EXPECT_EQ(hl::screen_line(3).substr(78), "ab");
    EXPECT_EQ(hl::screen_line(4).substr(0, 3), "cd ");
    EXPECT_EQ(hl::attr_at(4, 2), 0x1E);
    EXPECT_EQ(hl::attr_at(4, 3), 0x07);
    write_text("xyz", 25, 79, 0x70);  // the last cell is the page's end
    EXPECT_EQ(hl::screen_line(25).substr(78), "xy");
    Cursor before = cursor();
    // An empty text neither colours the cell it is aimed at nor moves the cursor.
    write_text("", 1, 1, 0x70);
    EXPECT_EQ(hl::attr_at(1, 1), 0x07);
    EXPECT_EQ(cursor(), before);
}

TEST_F(ScreenTest, ScrollTable) {
    struct Case {
        bool up;
        int top, bottom, lines;
        const char* column;
    };
    // Rows 2 to 5 start as BCDE, so one line up gives CDE and a blank. A count of 0, or one above
    // the height such as 9, blanks the whole rectangle, and a bottom of 30 is cut to row 25.
    const Case cases[] = {
        {true, 2, 5, 1, "ACDE FGHIJKLMNOPQRSTUVWXY"},  {true, 2, 5, 2, "ADE  FGHIJKLMNOPQRSTUVWXY"},
        {true, 2, 5, 0, "A    FGHIJKLMNOPQRSTUVWXY"},  {true, 2, 5, 9, "A    FGHIJKLMNOPQRSTUVWXY"},
        {false, 2, 5, 1, "A BCDFGHIJKLMNOPQRSTUVWXY"}, {false, 24, 30, 1, "ABCDEFGHIJKLMNOPQRSTUVW X"},
    };
    for (const Case& c : cases) {
        hl::reset();
        label_rows();
        (c.up ? scroll_up : scroll_down)({.top = c.top, .left = 1, .bottom = c.bottom, .right = 1}, c.lines);
        EXPECT_EQ(column_one(), c.column) << c.up << c.top << c.bottom << c.lines;
        // New lines take the attribute (top, left) had before the scroll.
        int blank_row = static_cast<int>(std::string(c.column).find(' ', 1)) + 1;
        // In the first case the space is at index 4, so row 5 must have attribute 2.
        EXPECT_EQ(hl::attr_at(blank_row, 1), c.top);
        EXPECT_EQ(cursor().row, c.top);
        EXPECT_EQ(cursor().col, 1);
    }
}

TEST_F(ScreenTest, ScrollLeavesColumnsOutsideTheRectangle) {
    label_rows();
    // Q is in a scrolled row but one column to the right of the rectangle.
    write_text("Q", 3, 2, 7);
    scroll_up({.top = 2, .left = 1, .bottom = 4, .right = 1}, 1);
    EXPECT_EQ(hl::char_at(2, 2), ' ');
    EXPECT_EQ(hl::char_at(3, 2), 'Q');
}

TEST_F(ScreenTest, SaveAndRestoreTheWholePage) {
    label_rows();
    const ScreenSave saved = save_screen();
    std::string before = hl::screen_text();
    fill_rect(kWholeScreen, 'x', 0x4F);
    restore_screen(saved);
    EXPECT_EQ(hl::screen_text(), before);
    // The fill set 0x4F everywhere, so a 7 here shows that attributes come back too.
    EXPECT_EQ(hl::attr_at(7, 1), 7);
}

}  // namespace
