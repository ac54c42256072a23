/*
 * Checks how screen attributes are computed and which colour table is chosen. The choice depends
 * on the adapter and the command line, both kept by the platform between calls, so every case
 * resets and sets them before filling the table.
 */
#include "ui/platform/colour.h"

#include <gtest/gtest.h>

#include "ui/platform/headless.h"

namespace {

using namespace platform;

TEST(Calcattr, ForegroundPlusSixteenTimesBackground) {
    // 15 + 16 * 3 is 63, or 0x3F.
    EXPECT_EQ(colour_attr(15, 3), 0x3F);
    EXPECT_EQ(colour_attr(7, 0), 7);
    EXPECT_EQ(colour_attr(8, 7), 0x78);
    EXPECT_EQ(colour_attr(16, 1), 0x20);  // a blink foreground spills as the sum falls
    EXPECT_EQ(colour_attr(2, 8), 0x82);
}

TEST(Colours, PicksTheTableAndDerivesTheAttributes) {
    struct Case {
        int adapter;
        std::vector<std::string> args;
        bool colour_expected;
    };
    // Colour needs adapter 2 or 4 here and no /M among the arguments, in either case of the letter
    // and at any place.
    const Case cases[] = {{4, {}, true},
                          {2, {"x"}, true},
                          {4, {"/M"}, false},
                          {4, {"data", "/m"}, false},
                          {4, {"/home/ann/mydata"}, true},  // a path is not the switch
                          {0, {}, false},
                          {1, {}, false}};
    for (const Case& c : cases) {
        // The reset has to come first, since it puts the adapter back to VGA.
        headless::reset();
        headless::set_adapter(c.adapter);
        set_command_line(c.args);
        ColourTable t{};
        fill_colour_table(t);
        SCOPED_TRACE(c.adapter);
        if (c.colour_expected) {
            // The first three numbers are foregrounds, the fourth is their common background, and
            // the last three are the attributes made from them: 11 + 16 * 1 is 0x1B, 14 + 16 is
            // 0x1E and 7 + 16 is 0x17.
            EXPECT_EQ(t[0], (std::array<std::int16_t, 7>{11, 14, 7, 1, 0x1B, 0x1E, 0x17}));
            EXPECT_EQ(t[2], (std::array<std::int16_t, 7>{0, 15, 1, 7, 0x70, 0x7F, 0x71}));
            EXPECT_EQ(t[3], (std::array<std::int16_t, 7>{14, 15, 0, 3, 0x3E, 0x3F, 0x30}));
        } else {
            EXPECT_EQ(t[0], (std::array<std::int16_t, 7>{15, 15, 7, 0, 0x0F, 0x0F, 0x07}));
            EXPECT_EQ(t[2], (std::array<std::int16_t, 7>{0, 15, 0, 7, 0x70, 0x7F, 0x70}));
            EXPECT_EQ(t[3], (std::array<std::int16_t, 7>{9, 15, 0, 7, 0x79, 0x7F, 0x70}));
        }
    }
}

TEST(ColourDisplay, FollowsTheAdapter) {
    headless::reset();
    EXPECT_EQ(video_adapter(), Adapter::kVga);
    EXPECT_TRUE(is_colour_display());
    headless::set_adapter(0);
    EXPECT_FALSE(is_colour_display());
}

}  // namespace
