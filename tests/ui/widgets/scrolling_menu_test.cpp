/*
 * Runs a list longer than its window and checks which items are visible, where the highlight
 * stands and which number is returned. Two positions move together: the highlighted item, and the
 * first item shown, which follows only when the highlight would leave the window. Tests that look
 * at the open list let the script run out; tests that want a result end with Enter, Esc or a mouse
 * button. The scroll bar is both drawn and clicked.
 */
#include "ui/widgets/scrolling_menu.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "dialog_screen.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"

namespace {

using namespace dialog_test;

// Two-digit numbers keep the texts equally long, so "Item 01" cannot be mistaken for the start of
// "Item 10".
std::vector<std::string> numbered_items(int count) {
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "Item %02d", i);
        items.push_back(text);
    }
    return items;
}

// Thirty items, ten rows shown: a box from row 3, column 10, 30 wide; items
// on rows 6 to 15, the scroll bar in column 39.
class ScrollingMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        fill_pattern();
        before = platform::video();
    }

    int run() {
        return widgets::run_scrolling_menu({.title = "Files",
                                            .top = 3,
                                            .left = 10,
                                            .visible = 10,
                                            .width = 30,
                                            .normal_attr = 0x1E,
                                            .highlight_attr = 0x71,
                                            .title_attr = 0x1F,
                                            .sound = widgets::Sound::kBell,
                                            .mouse = -1},
                                           items);
    }

    // Runs the list until it waits with the script used up.
    void show() { EXPECT_THROW(run(), hl::ScriptExhausted); }

    // Looks at column 11, the first one inside the frame, and gives 0 if no item row has the
    // highlight colour.
    int highlighted_row() const {
        for (int r = 6; r <= 15; ++r)
            if (hl::attr_at(r, 11) == 0x71) return r;
        return 0;
    }

    std::vector<std::string> items = numbered_items(30);
    platform::Screen before;
};

TEST_F(ScrollingMenuTest, EndShowsTheLastWindowAndHomeTheFirst) {
    hl::push_key(platform::kEnd);
    show();
    EXPECT_EQ(text_at(6, 11, "Item 21"), "Item 21");
    EXPECT_EQ(text_at(15, 11, "Item 30"), "Item 30");
    EXPECT_EQ(highlighted_row(), 15);
    // The arrows take rows 6 and 15, so the track runs from row 7 to row 14.
    EXPECT_EQ(row_text(14, 39, 39), "▓");  // the thumb at the bottom of the track

    SetUp();
    hl::push_key(platform::kEnd);
    hl::push_key(platform::kHome);
    show();
    EXPECT_EQ(text_at(6, 11, "Item 01"), "Item 01");
    EXPECT_EQ(highlighted_row(), 6);
    EXPECT_EQ(row_text(6, 39, 39), "↑");
    EXPECT_EQ(row_text(7, 39, 39), "▓");
    EXPECT_EQ(row_text(8, 39, 39), "░");
    EXPECT_EQ(row_text(15, 39, 39), "↓");
}

TEST_F(ScrollingMenuTest, KeysGiveTheItems) {
    // Page keys move by the window height of 10 and stop at the ends: four times PgDn goes 1, 11,
    // 21, 30, 30, and PgUp from 30 gives 20.
    struct Case {
        std::vector<int> keys;
        int result;
    } cases[] = {
        {{platform::kEnter}, 1},
        {{platform::kEnd, platform::kEnter}, 30},
        {{platform::kEnd, platform::kHome, platform::kEnter}, 1},
        {{platform::kPgDn, platform::kEnter}, 11},
        {{platform::kPgDn, platform::kPgDn, platform::kPgDn, platform::kPgDn, platform::kEnter}, 30},
        {{platform::kEnd, platform::kPgUp, platform::kEnter}, 20},
        {{platform::kDown, platform::kDown, platform::kUp, platform::kEnter}, 2},
        {{platform::kUp, platform::kEnter}, 1},  // no wrapping
        {{platform::kEsc}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        // The case's first key is printed on a failure, as the loop would not otherwise tell which
        // case it was.
        EXPECT_EQ(run(), c.result) << "first key " << c.keys[0];
        EXPECT_TRUE(platform::video() == before);
    }
}

TEST_F(ScrollingMenuTest, MovingPastAnEndBeeps) {
    hl::push_key(platform::kUp);
    hl::push_key(platform::kEnter);
    EXPECT_EQ(run(), 1);
    // Only the refused Up sounds at 700; the Enter that chooses item 1 adds nothing to this count.
    EXPECT_EQ(count_tones(700), 1);
}

TEST_F(ScrollingMenuTest, TheWindowScrollsOneLineAtATime) {
    // Ten steps lead from item 1 to item 11. The first nine stay inside the window, and the tenth
    // moves it by one line, so items 2 to 11 are shown.
    for (int i = 0; i < 10; ++i) hl::push_key(platform::kDown);
    show();
    EXPECT_EQ(text_at(6, 11, "Item 02"), "Item 02");
    EXPECT_EQ(highlighted_row(), 15);
}

TEST_F(ScrollingMenuTest, TheMouseScrollsChoosesAndCancels) {
    hl::quick_click(15, 39);  // the down arrow: item 2
    // One window on from item 2 is item 12. It ends up on the bottom row, so the window begins at
    // 12 - 9 = 3.
    hl::quick_click(12, 39);  // the track below the thumb: one window on, item 12
    show();
    EXPECT_EQ(text_at(6, 11, "Item 03"), "Item 03");
    EXPECT_EQ(highlighted_row(), 15);

    SetUp();
    // Items start on row 6 with the window at the top, so row 9 is item 4.
    hl::click(9, 20);
    EXPECT_EQ(run(), 4);
    SetUp();
    // The right button cancels even over an item that a left click would choose.
    hl::press(9, 20, platform::kRightButton);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(platform::video() == before);
}

TEST_F(ScrollingMenuTest, AShortListLowersTheWindowAndHasNoScrollBar) {
    // Three items need only rows 6 to 8, so the bottom frame moves up from row 16 to row 9. Column
    // 39 then holds the plain frame in place of the arrows and the track.
    items = numbered_items(3);
    show();
    EXPECT_EQ(row_text(9, 10, 39), "╘════════════════════════════╛");
    EXPECT_EQ(row_text(6, 39, 39), "│");
}

}  // namespace
