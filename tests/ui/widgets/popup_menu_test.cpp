/*
 * Runs the popup menu over a patterned screen and checks the chosen item, the tones and the
 * restored background. Items count from 1, and 0 means that nothing was chosen. Keys, mouse events
 * and clock time all come from the script, so a run ends with a choice, with a cancel, or with an
 * exception once the script is used up. That last case is used to look at the open menu.
 */
#include "ui/widgets/popup_menu.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/platform/clock.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"

namespace {

using namespace dialog_test;
using widgets::Sound;

// Three items in a box from row 5, column 10, 20 wide: title on row 6,
// separator on row 7, items on rows 8 to 10, bottom frame on row 11.
class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        // With a pattern behind the box, the comparison with the saved screen shows up a cell that
        // was not put back. Plain blanks could hide it.
        fill_pattern();
        before = platform::video();
    }

    int run(int first = 1, Sound sound = Sound::kBell, bool flash = false) {
        return widgets::show_popup_menu({.title = "Pick one",
                                         .top = 5,
                                         .left = 10,
                                         .width = 20,
                                         .normal_attr = 0x1E,
                                         .highlight_attr = 0x71,
                                         .title_attr = 0x1F,
                                         .sound = sound,
                                         .mouse = -1,
                                         .flash_choice = flash,
                                         .first_item = first},
                                        items);
    }

    std::vector<std::string> items{"Alpha", "Beta", "Gamma"};
    platform::Screen before;
};

TEST_F(PopupMenuTest, UpWrapsFromTheFirstItemToTheLast) {
    // From item 2 the first Up reaches item 1 and the second wraps to item 3.
    hl::push_key(platform::kUp);
    hl::push_key(platform::kUp);
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(2), 3);
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(PopupMenuTest, DownWrapsFromTheLastItemToTheFirst) {
    hl::push_key(platform::kDown);
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(3), 1);
}

TEST_F(PopupMenuTest, EscAndTheRightButtonCancel) {
    hl::push_key(platform::kEsc);
    EXPECT_EQ(run(2), 0);
    EXPECT_TRUE(platform::video() == before);
    SetUp();
    // The press lies outside the box and has no release: the right button cancels at once,
    // wherever it is.
    hl::press(20, 70, platform::kRightButton);
    EXPECT_EQ(run(2), 0);
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(PopupMenuTest, DrawsTitleSeparatorAndHighlight) {
    // No ending key is queued, so the exception leaves the menu drawn with item 2 highlighted.
    EXPECT_THROW(run(2), hl::ScriptExhausted);
    // (20 - 8 - 2) / 2 = 5 blanks on each side of the title.
    EXPECT_EQ(text_at(6, 11, "     Pick one     "), "     Pick one     ");
    EXPECT_EQ(hl::attr_at(6, 16), 0x1F);
    EXPECT_EQ(row_text(7, 10, 29), "╞══════════════════╡");
    EXPECT_EQ(row_text(8, 10, 29), "│Alpha             │");
    EXPECT_EQ(row_text(9, 11, 28), "Beta              ");
    EXPECT_EQ(hl::attr_at(9, 11), 0x71);
    EXPECT_EQ(hl::attr_at(8, 11), 0x1E);
    EXPECT_EQ(row_text(11, 10, 29), "└──────────────────┘");
}

TEST_F(PopupMenuTest, OtherKeysBeepOnlyWithSound) {
    hl::push_keys("x");
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(1), 1);
    // The refused x sounds at 700 and the choice itself at 880, so the two can be counted apart.
    EXPECT_EQ(count_tones(700), 1);
    EXPECT_EQ(count_tones(880), 1);
    SetUp();
    hl::push_keys("x");
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(1, Sound::kNone), 1);
    EXPECT_EQ(count_tones(700), 0);
}

TEST_F(PopupMenuTest, TheHighlightFollowsAHeldButtonAndTheReleaseChooses) {
    // The button goes down on item 1, passes item 2 and comes up on item 3. The row of the release
    // decides, so row 10 gives 10 - 7 = 3.
    hl::press(8, 15);
    hl::move(9, 15);
    hl::release(10, 15);
    EXPECT_EQ(run(1), 3);
    SetUp();
    hl::quick_click(9, 12);
    EXPECT_EQ(run(1), 2);
}

TEST_F(PopupMenuTest, AReleaseOutsideTheItemsBeepsAndGoesOn) {
    // Neither click closes the menu or moves the highlight, so Enter still takes item 1.
    hl::click(6, 15);  // the title row
    hl::click(2, 60);  // outside the box
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(1), 1);
    EXPECT_EQ(count_tones(700), 2);
}

TEST_F(PopupMenuTest, AFlashedChoiceTakesSixClockTicks) {
    hl::push_key(platform::kEnter);
    const std::int64_t start = hl::now();
    EXPECT_EQ(run(2, Sound::kNone, true), 2);
    // The lower limit allows for a longer wait. The second run, without the flash, must stay below
    // a single tick, so the time measured here belongs to the flash.
    EXPECT_GE(hl::now() - start, 6 * platform::ticks_to_us(1));
    SetUp();
    hl::push_key(platform::kEnter);
    const std::int64_t plain = hl::now();
    EXPECT_EQ(run(2), 2);
    EXPECT_LT(hl::now() - plain, platform::ticks_to_us(1));
}

TEST_F(PopupMenuTest, NoItemsChooseNothing) {
    items.clear();
    hl::push_key(platform::kDown);
    // Enter on an empty list gives 0, the same result as a cancel, and not the first_item of 1.
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(1), 0);
    EXPECT_TRUE(platform::video() == before);
}

}  // namespace
