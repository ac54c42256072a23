#include <gtest/gtest.h>

#include <utility>

#include "maint/exit_screen.h"
#include "ui/platform/headless.h"

namespace {

namespace hl = platform::headless;

struct Case {
    int adapter;
    int text_attr;
    int window_attr;
};

class ExitScreen : public ::testing::TestWithParam<Case> {};

// The reminder is up for half a second, then the screen is cleared in the
// text colour on black.
TEST_P(ExitScreen, RemindsThenClearsInTheTextColour) {
    hl::reset();
    hl::set_adapter(GetParam().adapter);
    const std::int64_t start = hl::now();
    maint::show_exit_screen();
    EXPECT_GE(hl::now() - start, 500000);
    for (int row : {1, 6, 25}) {
        EXPECT_EQ(hl::screen_line(row), std::string(80, ' ')) << row;
        EXPECT_EQ(hl::attr_at(row, 1), GetParam().text_attr) << row;
        EXPECT_EQ(hl::attr_at(row, 80), GetParam().text_attr) << row;
    }
}

// During the half second: the text in the display's text colour, the
// highlight in 15, the frame in the window colour.
TEST_P(ExitScreen, ReminderInTheDisplaysColours) {
    hl::reset();
    hl::set_adapter(GetParam().adapter);
    maint::show_exit_screen();
    EXPECT_EQ(hl::presented_attr(6, 26), GetParam().text_attr);
    EXPECT_EQ(hl::presented_attr(6, 36), GetParam().text_attr);
    EXPECT_EQ(hl::presented_attr(6, 38), 15);
    EXPECT_EQ(hl::presented_attr(6, 54), 15);
    for (const auto& [row, col] : {std::pair{5, 25}, std::pair{6, 55}, std::pair{7, 40}})
        EXPECT_EQ(hl::presented_attr(row, col), GetParam().window_attr) << row << "," << col;
}

INSTANTIATE_TEST_SUITE_P(Adapters, ExitScreen, ::testing::Values(Case{4, 10, 3}, Case{0, 7, 7}));

// What shows during the half second.
TEST(ExitScreenReminder, ShowsTheFramedReminder) {
    hl::reset();
    hl::set_adapter(4);
    maint::show_exit_screen();
    const std::string shown = hl::presented_line(6);
    EXPECT_EQ(shown, std::string(24, ' ') + "║Remember to back-up your data║" + std::string(25, ' '));
    EXPECT_EQ(hl::presented_attr(6, 26), 10);
    EXPECT_EQ(hl::presented_attr(6, 38), 15);
    std::string top = std::string(24, ' ') + "╔";
    for (int i = 0; i < 29; ++i) top += "═";
    EXPECT_EQ(hl::presented_line(5), top + "╗" + std::string(25, ' '));
}

}  // namespace
