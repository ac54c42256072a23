/*
 * Feeds percentages to the progress box and reads the bar, the frame and the time estimate from
 * the screen. The box keeps its state between calls: the first call saves the background and
 * starts the timing, later ones redraw, and 100 restores the screen so that the next call opens a
 * new box. The clock is moved by hand, which makes the estimates exact.
 */
#include "ui/widgets/progress_box.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"

namespace {

using namespace dialog_test;

constexpr std::int64_t kSecond = 1'000'000;

class ProgressBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        // The box's state outlives a single test, so it is cleared both before and after each one.
        widgets::reset_progress_box();
        fill_pattern();
        before = platform::video();
    }
    void TearDown() override { widgets::reset_progress_box(); }

    // Title of 10 characters at (10, 20): bar width 12 from column 22.
    void at(int percent) {
        widgets::show_progress({.row = 10, .column = 20, .title = "Rebuilding"}, percent);
    }
    std::string bar() const { return row_text(11, 22, 33); }

    platform::Screen before;
};

TEST_F(ProgressBoxTest, EmptyHalfFullThenRestored) {
    at(0);
    EXPECT_EQ(row_text(10, 20, 35), "┌─┤Rebuilding├─┐");
    EXPECT_EQ(bar(), "░░░░░░░░░░░░");
    EXPECT_EQ(hl::attr_at(11, 22), 0x07);
    EXPECT_EQ(hl::attr_at(10, 20), 0x17);
    at(50);
    // Half of the 12 cells are filled. In the same way 25 percent gives 3 cells, and 60 percent
    // gives 7.2, cut to 7.
    EXPECT_EQ(bar(), "██████░░░░░░");
    at(100);
    EXPECT_TRUE(platform::video() == before);
    at(25);  // a new box
    EXPECT_EQ(bar(), "███░░░░░░░░░");
    at(100);
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(ProgressBoxTest, MonochromeBoxAttribute) {
    // Adapter 0 stands for monochrome, where the box falls back from 0x17 to 0x07.
    hl::set_adapter(0);
    at(0);
    EXPECT_EQ(hl::attr_at(10, 20), 0x07);
}

TEST_F(ProgressBoxTest, LongTitleIsCut) {
    widgets::show_progress({.row = 5, .column = 60, .title = "Rebuilding all indexes now"}, 0);
    // Width 75 - 60 = 15: the box reaches column 78, the title keeps 13 characters.
    EXPECT_EQ(row_text(5, 60, 78), "┌─┤Rebuilding al├─┐");
    EXPECT_EQ(row_text(6, 62, 76), "░░░░░░░░░░░░░░░");
}

TEST_F(ProgressBoxTest, EstimateOnlyWhenTheRunIsLong) {
    at(0);
    hl::advance(2 * kSecond);
    // Total time is elapsed time divided by the share done: 2 / 0.5 = 4 seconds.
    at(50);  // 4 seconds in all: no estimate
    EXPECT_EQ(row_text(12, 20, 35), "└──────────────┘");
    // Closes the box, so the next call starts the timing afresh.
    at(100);
    at(0);
    hl::advance(6 * kSecond);
    at(50);  // 12 seconds in all: 6 left
    EXPECT_EQ(row_text(12, 23, 32), "┤00:00:06├");
    EXPECT_EQ(hl::attr_at(12, 24), 0x17);
    hl::advance(3 * kSecond);
    // 9 seconds for 90 percent make 10 in all, which leaves 1.
    at(90);  // 10 seconds in all, shown still: once begun, on every update
    EXPECT_EQ(row_text(12, 23, 32), "┤00:00:01├");
}

TEST_F(ProgressBoxTest, SamePercentageIsNotRedrawn) {
    at(0);
    at(50);
    // A mark put in by hand: it survives the repeated 50 and is painted over only by the change to
    // 60.
    platform::cell(11, 22).ch = 'x';
    at(50);
    EXPECT_EQ(hl::char_at(11, 22), 'x');
    at(60);
    EXPECT_EQ(bar(), "███████░░░░░");
}

TEST_F(ProgressBoxTest, RunAcrossMidnight) {
    hl::set_time_of_day(23, 59, 58);
    at(0);
    // The clock passes from 23:59:58 to 00:00:06. Elapsed time must come out as 8 seconds, not as
    // a negative number, and half done then leaves another 8.
    hl::advance(8 * kSecond);
    at(50);
    EXPECT_EQ(row_text(12, 23, 32), "┤00:00:08├");
}

TEST_F(ProgressBoxTest, RemainingTimeText) {
    EXPECT_EQ(widgets::progress_time_left(0.4), "00:00:00");
    // Rounded to 3726 seconds first: 3600 + 2 * 60 + 6.
    EXPECT_EQ(widgets::progress_time_left(3725.6), "01:02:06");
}

}  // namespace
