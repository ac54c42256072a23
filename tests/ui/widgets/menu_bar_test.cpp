/*
 * Runs the menu bar over the real menu definitions with a scripted keyboard and mouse, and checks
 * the choice returned, the beeps, the colours and the screen left behind. A test queues its events
 * first, then run() plays them until the bar returns a menu and item, where item 0 means that
 * nothing was chosen. The tables in t are shared state: tests switch items off in them, and a
 * choice changes their marks. Tests with several scenarios call SetUp between them to start again
 * from a clean screen, script and sound log.
 */
#include "ui/widgets/menu_bar.h"

#include <gtest/gtest.h>

#include "base/cp437.h"
#include "shell/menus.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/video.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

// The high digit is the background, the low one the foreground. A hot letter takes only its
// foreground from kHot: 0x7F on a normal title or item, 0x0F on a selected one.
constexpr int kNormal = 0x70, kHot = 0x7F, kSelected = 0x07, kDisabled = 0x78;

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        // With -1 the bar takes mouse events; with 0 it ignores them.
        mouse_present = -1;
        // Refills the tables, so a scenario that needs an item disabled must disable it again
        // after SetUp.
        shell::read_menu_definitions(t);
    }

    // Runs the bar as the main loop does; returns {menu, item}.
    std::pair<int, int> run(int start_menu = 1, bool close = true, bool flash = true, bool beep = true) {
        // Passing false for close leaves the drop-down on the screen, which the tests that read
        // its cells rely on.
        const widgets::MenuChoice choice = widgets::run_menu_bar({.line = shell::menu_bar_line(),
                                                                  .row = 2,
                                                                  .column = 1,
                                                                  .normal_attr = kNormal,
                                                                  .hot_attr = kHot,
                                                                  .selected_attr = kSelected,
                                                                  .disabled_attr = kDisabled,
                                                                  .mouse = mouse_present,
                                                                  .close_on_leaving = close,
                                                                  .start_menu = start_menu,
                                                                  .shadow = widgets::Shadow::kBelowRight,
                                                                  .beep = beep,
                                                                  .flash_choice = flash},
                                                                 t);
        // Events left over mean that the bar returned earlier than the script expected.
        EXPECT_EQ(hl::pending_events(), 0u) << "script not used up";
        return {choice.menu, choice.item};
    }

    // Looks through all sounds since the last reset, so it tells that a beep came, not which event
    // caused it.
    bool beeped() {
        for (const SoundEvent& s : hl::sounds())
            if (s.frequency_hz == 700) return true;
        return false;
    }

    std::string cols(int row, int from, int to) {
        // Frame characters take several bytes in UTF-8; in CP437 one byte is one column, so substr
        // can count columns.
        std::string cp = base::to_cp437(hl::screen_line(row));
        return base::to_utf8(cp.substr(from - 1, to - from + 1));
    }

    widgets::MenuTables t;
};

using P = std::pair<int, int>;

TEST_F(MenuBarTest, KeyboardPaths) {
    struct Case {
        const char* what;
        void (*script)();
        int start;
        P result;
    };
    // Opening a menu by key highlights its first item. In File, items 4 and 9 are separators and
    // 10 is Exit: Up from 1 wraps to 10, and a second Up passes 9 and lands on 8. Down three times
    // goes 2, 3, 5, and Up returns to 3. There are five menus, so start menu 0 becomes 5 and 9
    // becomes 1.
    const Case cases[] = {
        {"End chooses Exit",
         [] {
             hl::push_key(kDown);
             hl::push_key(kEnd);
             hl::push_key(kEnter);
         },
         1,
         {1, 10}},
        {"Down wraps from Exit",
         [] {
             hl::push_keys("f");
             hl::push_key(kEnd);
             hl::push_key(kDown);
             hl::push_key(kEnter);
         },
         1,
         {1, 1}},
        {"Up skips separators",
         [] {
             hl::push_keys("f");
             hl::push_key(kUp);
             hl::push_key(kUp);
             hl::push_key(kEnter);
         },
         1,
         {1, 8}},
        {"Up then Down skip both ways",
         [] {
             hl::push_keys("f");
             hl::push_key(kDown);
             hl::push_key(kDown);
             hl::push_key(kDown);
             hl::push_key(kUp);
             hl::push_key(kEnter);
         },
         1,
         {1, 3}},
        {"Home",
         [] {
             hl::push_keys("f");
             hl::push_key(kEnd);
             hl::push_key(kHome);
             hl::push_key(kEnter);
         },
         1,
         {1, 1}},
        {"hot letter x",
         [] {
             hl::push_key(kEnter);
             hl::push_keys("x");
         },
         1,
         {1, 10}},
        {"hot letter I any case",
         [] {
             hl::push_key(kEnter);
             hl::push_keys("I");
         },
         1,
         {1, 7}},
        {"R opens Reports",
         [] {
             hl::push_keys("r");
             hl::push_key(kEnter);
         },
         1,
         {3, 1}},
        {"Alt+R opens Reports",
         [] {
             hl::push_alt('r');
             hl::push_key(kEnter);
         },
         1,
         {3, 1}},
        {"Right on Help wraps",
         [] {
             hl::push_key(kRight);
             hl::push_key(kEnter);
             hl::push_key(kEnter);
         },
         5,
         {1, 1}},
        {"Left on File wraps",
         [] {
             hl::push_key(kLeft);
             hl::push_key(kDown);
             hl::push_key(kEnter);
         },
         1,
         {5, 1}},
        {"Right while open opens the next",
         [] {
             hl::push_keys("j");
             hl::push_key(kRight);
             hl::push_key(kEnter);
         },
         1,
         {3, 1}},
        {"Esc closed keeps the menu", [] { hl::push_key(kEsc); }, 3, {3, 0}},
        {"Esc open returns 0",
         [] {
             hl::push_keys("p");
             hl::push_key(kEsc);
         },
         1,
         {4, 0}},
        {"start menu wraps", [] { hl::push_key(kEsc); }, 0, {5, 0}},
        {"start menu wraps up", [] { hl::push_key(kEsc); }, 9, {1, 0}},
    };
    for (const Case& c : cases) {
        // The cases share one test, so the fixture is set up by hand; otherwise sounds and the
        // screen would carry over.
        SetUp();
        c.script();
        EXPECT_EQ(run(c.start), c.result) << c.what;
        EXPECT_FALSE(beeped()) << c.what;
    }
}

TEST_F(MenuBarTest, ErrorBeeps) {
    struct Case {
        const char* what;
        void (*script)();
        P result;
    };
    // Each script ends with Esc, which is silent itself, so the beep must come from the key before
    // it. The refused key leaves the bar running, or the Esc would stay unused.
    const Case cases[] = {
        {"Up on a closed bar",
         [] {
             hl::push_key(kUp);
             hl::push_key(kEsc);
         },
         {1, 0}},
        {"extended key",
         [] {
             hl::push_key(kF5);
             hl::push_key(kEsc);
         },
         {1, 0}},
        {"letter without item",
         [] {
             hl::push_keys("fq");
             hl::push_key(kEsc);
         },
         {1, 0}},
        {"letter without title",
         [] {
             hl::push_keys("z");
             hl::push_key(kEsc);
         },
         {1, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.script();
        EXPECT_EQ(run(), c.result) << c.what;
        EXPECT_TRUE(beeped()) << c.what;
    }
    SetUp();
    hl::push_key(kUp);
    hl::push_key(kEsc);
    // The same script as the first case, with only the beep flag changed.
    run(1, true, true, false);
    EXPECT_FALSE(beeped()) << "beep flag off";
}

TEST_F(MenuBarTest, DisabledItems) {
    // Both indexes count from 1: menu 3, item 2.
    t.enabled[3][2] = 0;
    hl::push_keys("r");
    hl::push_key(kDown);
    hl::push_key(kEnter);
    // The menu opens on item 1, and Down passes over item 2 to reach 3.
    EXPECT_EQ(run(3, false), P(3, 3));  // Job Status skipped
    EXPECT_EQ(hl::attr_at(5, 16), kDisabled);
    EXPECT_EQ(cols(5, 15, 26), " Job Status ");
    EXPECT_EQ(hl::attr_at(5, 17), kDisabled);                         // no hot colour on a disabled item
    // The hot foreground on the normal background, as Daily Activity is enabled and no longer
    // highlighted.
    EXPECT_EQ(hl::attr_at(4, 16), (kHot & 0x0F) | (kNormal & 0xF0));  // D of Daily Activity

    SetUp();
    t.enabled[3][2] = 0;
    hl::push_keys("r");
    hl::press(5, 20);  // drag onto the disabled item and Enter there
    hl::push_key(kEnter);
    hl::release(5, 20);
    // Neither Enter nor the release chooses a disabled item; the menu number is still returned,
    // with item 0.
    EXPECT_EQ(run(), P(3, 0));
    EXPECT_TRUE(beeped());

    SetUp();
    t.enabled[3][2] = 0;
    // The same item reached by dragging from the title, without the keyboard.
    hl::press(2, 15);
    hl::move(5, 20);
    hl::release(5, 20);
    EXPECT_EQ(run(), P(3, 0));

    SetUp();
    // With every item off, Down finds nothing to stop at and its search must still end.
    for (int i = 1; i <= t.counts[3]; ++i) t.enabled[3][i] = 0;
    hl::push_keys("r");  // nothing usable: the highlight stays where it lands
    hl::push_key(kDown);
    hl::push_key(kEnter);
    // Enter was refused, so the bar needs this Esc to return.
    hl::push_key(kEsc);
    EXPECT_EQ(run(), P(3, 0));
    EXPECT_TRUE(beeped());
}

TEST_F(MenuBarTest, BarColoursAndTheDropDown) {
    hl::push_keys("f");
    hl::push_key(kEnd);
    hl::push_keys("e");  // no item: beep; the menu stays open
    // Still chooses Exit, which shows that the refused letter did not move the highlight.
    hl::push_key(kEnter);
    EXPECT_EQ(run(1, false), P(1, 10));
    EXPECT_EQ(cols(2, 1, 12), "  File  Jobs");
    // Row 2 is plain ASCII, so its bytes are its columns and no conversion is needed: offset 73 is
    // column 74.
    EXPECT_EQ(hl::screen_line(2).substr(73, 4), "Help");
    EXPECT_EQ(hl::attr_at(2, 3), kSelected);  // open: hot letters plain
    EXPECT_EQ(hl::attr_at(2, 9), kNormal);
    EXPECT_EQ(cols(3, 2, 23), "┌────────────────────┐");
    EXPECT_EQ(cols(4, 2, 23), "│ Back-up data       │");
    // Item i stands on row i + 3, so the separator on row 7 is item 4 and Exit on row 13 is item
    // 10.
    EXPECT_EQ(cols(7, 2, 23), "├────────────────────┤");
    EXPECT_EQ(cols(13, 2, 23), "│ Exit               │");
    EXPECT_EQ(hl::attr_at(13, 4), kSelected);
    EXPECT_EQ(hl::attr_at(13, 5), (kHot & 0x0F) | (kSelected & 0xF0));  // the x of Exit
    // The box covers rows 3 to 14 and columns 2 to 23, so row 15 and column 25 lie outside it.
    EXPECT_EQ(hl::attr_at(15, 5), 0x08);                                // shadow below
    EXPECT_EQ(hl::attr_at(4, 25), 0x08);                                // and to the right

    SetUp();
    hl::push_key(kEsc);
    // Starts on Jobs and leaves the bar closed, where hot letters are coloured again in each
    // title, the current one included.
    run(2, false);
    EXPECT_EQ(hl::attr_at(2, 3), (kHot & 0x0F) | (kNormal & 0xF0));
    EXPECT_EQ(hl::attr_at(2, 9), (kHot & 0x0F) | (kSelected & 0xF0));  // Jobs is current
    EXPECT_EQ(hl::attr_at(2, 10), kSelected);
    EXPECT_EQ(hl::attr_at(2, 74), (kHot & 0x0F) | (kNormal & 0xF0));
}

TEST_F(MenuBarTest, HelpBoxMovesLeftOfColumn78) {
    hl::push_keys("hi");
    EXPECT_EQ(run(1, false), P(5, 1));
    // A box starts one column before its title: for Help that is column 73, and 12 columns would
    // run to 84. It is moved left to end at 78, which leaves room for the shadow up to column 80.
    EXPECT_EQ(cols(3, 67, 78), "┌──────────┐");
    EXPECT_EQ(cols(4, 67, 78), "│ Index    │");
    EXPECT_EQ(cols(5, 67, 78), "├──────────┤");
    EXPECT_EQ(hl::attr_at(4, 80), 0x08);
}

TEST_F(MenuBarTest, ClosingRestoresTheScreenAndTexts) {
    // Each row gets its own letter and attribute, row 3 being D in colour 3 and row 25 Z in colour
    // 25, so a row put back in the wrong place shows.
    for (int r = 3; r <= 25; ++r) write_text(std::string(80, static_cast<char>('A' + r)), r, 1, r);
    Screen before = video();
    hl::push_keys("f");
    hl::push_key(kEsc);
    run();
    for (int r = 3; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(cell(r, c), before[(r - 1) * 80 + c - 1]);
    // The bar can write to t, as its marks show, and items are padded when drawn; the stored texts
    // must stay unpadded.
    EXPECT_EQ(t.texts[1][1], "Back-up data");
    EXPECT_EQ(t.texts[5][3], "About...");
}

TEST_F(MenuBarTest, ChosenItemFlashes) {
    hl::push_keys("fx");
    auto t0 = hl::now();
    EXPECT_EQ(run(1, true, true), P(1, 10));
    // Times are in microseconds of the headless clock. Six ticks of about 55,000 make some
    // 330,000, well over this limit of 250,000.
    EXPECT_GT(hl::now() - t0, 5 * 50'000);  // six waits of about one tick
    SetUp();
    hl::push_keys("fx");
    t0 = hl::now();
    EXPECT_EQ(run(1, true, false), P(1, 10));
    // Without the flash hardly any time passes, so the wait above belongs to the flash alone.
    EXPECT_LT(hl::now() - t0, 10'000);
}

TEST_F(MenuBarTest, MarksToggle) {
    // The size of a mark gives its kind, 1 for a check mark and 2 for a radio choice; the sign
    // says whether it is on.
    t.marks[4][1] = 1;
    t.marks[4][2] = -2;
    t.marks[4][3] = 2;
    // The letter o picks item 2, turning -2 into 2. Item 3 goes from 2 to -2, and the check mark
    // of item 1 goes off with it.
    hl::push_keys("po");
    run();
    EXPECT_EQ(t.marks[4][1], -1);  // a check mark switched off by the radio choice
    EXPECT_EQ(t.marks[4][2], 2);
    EXPECT_EQ(t.marks[4][3], -2);
    // No SetUp here: the second run must start from the marks that the first one left.
    hl::push_keys("pf");
    run(1, false);
    EXPECT_EQ(t.marks[4][1], 1);
    EXPECT_EQ(hl::char_at(5, 24), 7);    // a positive mark shows the bullet
    EXPECT_EQ(hl::char_at(4, 24), ' ');  // drawn before the choice switched it on
}

TEST_F(MenuBarTest, MousePaths) {
    struct Case {
        const char* what;
        void (*script)();
        P result;
        bool beep;
    };
    const Case cases[] = {
        {"click a title then an item",
         [] {
             // Row 2 is the bar and item i stands on row i + 3, so row 5 is item 2.
             hl::click(2, 10);
             hl::click(5, 12);
         },
         {2, 2},
         false},
        {"drag from the title to an item",
         [] {
             hl::press(2, 3);
             // The pointer passes item 3 on the way; only the item under the release, number 10,
             // is chosen.
             hl::move(6, 8);
             hl::move(13, 5);
             hl::release(13, 5);
         },
         {1, 10},
         false},
        {"release on a separator",
         [] {
             hl::press(2, 3);
             // A separator belongs to the list, so the bar closes without a choice and without a
             // beep, unlike a release on the frame.
             hl::release(7, 8);
         },
         {1, 0},
         false},
        {"release on the open title closes",
         [] {
             hl::click(2, 16);
             // Columns 16 and 17 lie on the same title: the first click opens its menu, the second
             // closes it.
             hl::click(2, 17);
         },
         {3, 0},
         false},
        {"press on another title switches",
         [] {
             hl::click(2, 16);
             // The button stays down over the new title, so the release on row 5 picks item 2 of
             // menu 4.
             hl::press(2, 26);
             hl::release(5, 30);
         },
         {4, 2},
         false},
        {"release elsewhere beeps",
         [] {
             hl::click(2, 16);
             hl::click(20, 60);
         },
         {3, 0},
         true},
        {"release on the drop-down frame beeps",
         [] {
             hl::press(2, 3);
             // Row 14 is the bottom frame line, just below Exit.
             hl::release(14, 10);
         },
         {1, 0},
         true},
        {"right button closes",
         [] {
             hl::click(2, 16);
             // The last argument, 2, is the right button, which closes the menu even over an item.
             hl::press(5, 20, 2);
             hl::release(5, 20, 2);
         },
         {3, 0},
         false},
        {"quick clicks on a title and an item",
         [] {
             hl::quick_click(2, 25);
             hl::quick_click(6, 26);
         },
         {4, 3},
         false},
        {"quick right click closes",
         [] {
             hl::quick_click(2, 16);
             hl::quick_click(5, 20, 2);
         },
         {3, 0},
         false},
        {"click on the blank bar does nothing",
         [] {
             hl::click(2, 50);
             // The blank click leaves the bar running, so Esc is needed to end it.
             hl::push_key(kEsc);
         },
         {1, 0},
         false},
        {"press on the open title removes the highlight",
         [] {
             hl::push_keys("f");
             hl::press(2, 4);
             // With the highlight gone Enter has nothing to choose and beeps; the release on the
             // title then closes the menu.
             hl::push_key(kEnter);
             hl::release(2, 4);
         },
         {1, 0},
         true},
    };
    for (const Case& c : cases) {
        SetUp();
        c.script();
        EXPECT_EQ(run(), c.result) << c.what;
        EXPECT_EQ(beeped(), c.beep) << c.what;
        // No button may still count as held once the bar has returned, or the next reader of the
        // mouse would see a drag.
        EXPECT_EQ(mouse_buttons(), 0) << c.what;
    }
}

TEST_F(MenuBarTest, NoMouseWithoutTheDriverFlag) {
    mouse_present = 0;
    // Were this click taken, Reports would open and the result would be {3, 0}.
    hl::click(2, 16);
    hl::push_key(kEsc);
    EXPECT_EQ(run(), P(1, 0));
}

// What the user sees after each mouse event: the frame presented after it
// shows its effect, so the drop-down keeps up with the pointer.
TEST_F(MenuBarTest, FramePresentedAfterAMouseEventShowsIt) {
    struct Look {
        // Counts the script's events from 1; a click is two of them, a press and a release.
        std::size_t after_event;
        int row, col;
        int attr;
        const char* text;  // at (row, 2), or nullptr
    };
    struct Case {
        const char* what;
        void (*script)();
        std::vector<Look> looks;
        P result;
    };
    const Case cases[] = {
        {"a press on a title shows its items, the title lit",
         [] {
             // While the button is down on the title no item is lit: row 4 keeps the normal
             // colour.
             hl::press(2, 9);
             hl::release(2, 9);
             hl::push_key(kEsc);
         },
         {{1, 2, 9, kSelected, nullptr},
          {1, 2, 3, kNormal, nullptr},
          {1, 4, 12, kNormal, "│ General Information"}},
         {2, 0}},
        {"a drag lights the item under the pointer at once",
         [] {
             hl::press(2, 9);
             // Event 2 lights item 2, and event 3 moves the light to item 1, so each frame must
             // also show the old item unlit.
             hl::move(5, 12);
             hl::move(4, 12);
             hl::release(4, 12);
         },
         {{2, 5, 12, kSelected, "│ Costs & Estimates"},
          {2, 4, 12, kNormal, nullptr},
          {3, 4, 12, kSelected, nullptr},
          {3, 5, 12, kNormal, nullptr}},
         {2, 1}},
        {"a release on the bar shows the first item chosen",
         [] {
             // The release is event 2, and it is what lights the first item.
             hl::click(2, 3);
             hl::push_key(kEsc);
         },
         {{2, 4, 5, kSelected, "│ Back-up data"}, {2, 2, 3, kSelected, nullptr}, {2, 2, 9, kNormal, nullptr}},
         {1, 0}},
        {"a press on another title switches the drop-down at once",
         [] {
             hl::click(2, 3);
             // The click used events 1 and 2, so this press is event 3.
             hl::press(2, 9);
             hl::release(2, 9);
             hl::push_key(kEsc);
         },
         {{3, 2, 9, kSelected, nullptr},
          {3, 2, 3, kNormal, nullptr},
          {3, 4, 12, kNormal, "│ General Information"}},
         {2, 0}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.script();
        EXPECT_EQ(run(), c.result) << c.what;
        for (const Look& l : c.looks) {
            // Frames are kept during the run, so they can be examined after the bar has closed its
            // drop-down.
            const hl::Frame& f = hl::frame_after_event(l.after_event);
            EXPECT_EQ(f.attr(l.row, l.col), l.attr)
                << c.what << ": event " << l.after_event << ", row " << l.row << ", column " << l.col;
            if (!l.text) continue;
            const std::string line = f.line(l.row);
            // The text is sought from the first frame character, as boxes start in different
            // columns; both lengths are in UTF-8 bytes.
            EXPECT_EQ(line.substr(line.find("│"), std::string(l.text).size()), l.text) << c.what;
        }
    }
}

}  // namespace
