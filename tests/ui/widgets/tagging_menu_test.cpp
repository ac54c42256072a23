/*
 * Runs a menu in which several items can be tagged, and checks the tags, the returned count and
 * the marks on the screen. The tags belong to the caller: the menu takes them as the starting
 * state, brings them to one entry per item and changes them in place. Enter or the button returns
 * how many are tagged, while Esc or the right button clears them all and returns 0. Arrows in the
 * separators stand in for a scroll bar.
 */
#include "ui/widgets/tagging_menu.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "dialog_screen.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"

namespace {

using namespace dialog_test;
using base::operator""_cp;

// Six items, four rows shown: a box from row 4, column 20, 30 wide; items on
// rows 7 to 10, the lower separator on row 11, the button on row 12.
class TaggingMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        fill_pattern();
        before = platform::video();
        // Tests that call SetUp halfway would otherwise start their second run with the tags of
        // the first.
        tags.clear();
    }

    int run() {
        return widgets::run_tagging_menu({.title = "Statuses",
                                          .top = 4,
                                          .left = 20,
                                          .visible = 4,
                                          .width = 30,
                                          .button = std::string("« Continue »"_cp),
                                          .normal_attr = 0x1E,
                                          .highlight_attr = 0x71,
                                          .marker_attr = 0x1F,
                                          .button_attr = 0x1F,
                                          .sound = widgets::Sound::kBell,
                                          .mouse = -1},
                                         items, tags);
    }

    void show() { EXPECT_THROW(run(), hl::ScriptExhausted); }

    std::vector<std::string> items{"Logged", "Pending", "Not won", "Yes", "Completed", " cancelled"};
    std::vector<bool> tags;
    platform::Screen before;
};

TEST_F(TaggingMenuTest, SpaceTagsAndMovesOnEnterCounts) {
    // Each space tags the highlighted item and moves down, so two of them tag items 1 and 2.
    hl::push_keys("  ");
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(tags, (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(TaggingMenuTest, EscClearsEveryTag) {
    // Shorter than the list on purpose: the missing entries count as untagged. The tag set here
    // before the run is cleared by Esc along with the new ones, so the old state does not come
    // back.
    tags = {false, false, true};
    hl::push_keys("  ");
    hl::push_key(platform::kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(tags, std::vector<bool>(6, false));
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(TaggingMenuTest, TagsAreMarkedAndTheSeparatorsShowMoreEntries) {
    // Column 21 is kept for the marker, so the item texts begin at column 22 whether tagged or
    // not.
    tags = {false, true};
    show();
    EXPECT_EQ(row_text(7, 21, 28), " Logged ");
    EXPECT_EQ(row_text(8, 21, 29), "►Pending ");
    EXPECT_EQ(row_text(6, 20, 49), "╞════════════════════════════╡");
    EXPECT_EQ(row_text(11, 45, 47), " ▼ ");
    EXPECT_EQ(text_at(12, 29, "« Continue »"), "« Continue »");

    SetUp();
    // Six items in four rows leave items 3 to 6 in view, so the arrow changes from the lower
    // separator to the upper one.
    hl::push_key(platform::kEnd);
    show();
    EXPECT_EQ(row_text(6, 45, 47), " ▲ ");
    EXPECT_EQ(row_text(11, 20, 49), "├────────────────────────────┤");
    EXPECT_EQ(text_at(10, 22, " cancelled"), " cancelled");
}

TEST_F(TaggingMenuTest, ALetterJumpsToTheFirstItemThatBeginsWithIt) {
    // "c": "Completed" comes before " cancelled"; the window scrolls as far
    // as the list goes, so "Not won" is on the top row.
    hl::push_keys("c");
    show();
    EXPECT_EQ(text_at(7, 22, "Not won"), "Not won");
    EXPECT_EQ(text_at(9, 22, "Completed"), "Completed");
    EXPECT_EQ(hl::attr_at(9, 22), 0x71);

    SetUp();
    // Case does not matter, and the search covers the whole list: P goes back up from "Yes" to
    // "Pending". The space then tags "Completed", the item reached last.
    hl::push_keys("yPc ");
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(tags, (std::vector<bool>{false, false, false, false, true, false}));

    SetUp();
    hl::push_keys("z");
    hl::push_key(platform::kEnter);
    // With nothing tagged Enter also gives 0, so the count alone does not tell it from Esc.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(count_tones(700), 1);
}

TEST_F(TaggingMenuTest, SpaceOnTheLastItemStaysThere) {
    hl::push_key(platform::kEnd);
    // The highlight cannot move down from the last item, so the second space meets the same item
    // and takes its tag off again.
    hl::push_keys("  ");
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(), 0);  // tagged, then untagged
    EXPECT_EQ(tags, std::vector<bool>(6, false));
}

TEST_F(TaggingMenuTest, ClicksTagItemsAndPressTheButton) {
    // A click tags the item under it without regard to the highlight. Row 9 is item 3 and row 7 is
    // item 1, and the tags stand in list order, not in the order of the clicks.
    hl::click(9, 30);   // "Not won"
    hl::click(7, 30);   // "Logged"
    hl::click(12, 34);  // the button
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(tags, (std::vector<bool>{true, false, true, false, false, false}));

    SetUp();
    hl::click(11, 46);  // the ▼ of the lower separator
    hl::click(7, 30);
    // Pressed outside the box, the right button still cancels, and the tag set by the click before
    // it is gone.
    hl::press(20, 5, platform::kRightButton);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(tags, std::vector<bool>(6, false));
}

}  // namespace
