/*
 * Plays keys into the list browser and checks the rows it draws, the bells it gives and the state
 * it hands back. The page is the twelve rows 8 to 19. The browser takes its start from the key and
 * row in the state and leaves the new position there, so successive browse() calls in one test go
 * on from each other until the state is reset.
 */
#include "jobs/list_browser.h"

#include "jobs/screen_colours.h"
#include "screen_fixture.h"
#include "ui/platform/keys.h"

namespace {

using namespace jobs_test;
namespace hl = platform::headless;

class ListBrowserTest : public ScreenTest {
protected:
    // Runs the browser over the keys, ending with Esc.
    void browse(std::initializer_list<int> keys) {
        // These go behind keys already queued, so a test may push its own first and then call
        // browse({}).
        for (int k : keys) hl::push_key(k);
        hl::push_key(platform::kEsc);
        EXPECT_EQ(jobs::list_browser(files, state), platform::kEsc);
    }
    jobs::ListState state;
};

TEST_F(ListBrowserTest, DrawsTheFirstPageWithRulesAndHighlight) {
    add_jobs(5);
    browse({});
    EXPECT_EQ(number_at(8), "W94001");
    EXPECT_EQ(number_at(12), "W94005");
    EXPECT_EQ(hl::attr_at(8, 3), jobs::highlight_attr());
    EXPECT_EQ(hl::attr_at(9, 3), jobs::window_attr());
    EXPECT_EQ(text_at(8, 10, 5), "Job 1");
    EXPECT_EQ(text_at(8, 50, 1), "P");
    EXPECT_EQ(text_at(8, 52, 14), "        100.00");
    EXPECT_EQ(text_at(8, 67, 10), " 1/ 5/1994");
    // A cleared row keeps the column rules.
    for (int col : {9, 49, 51, 66}) EXPECT_NE(hl::char_at(13, col), ' ') << col;
    EXPECT_EQ(number_at(13), "      ");
    EXPECT_EQ(state.key, "W940010");
    EXPECT_EQ(state.row, 8);
}

TEST_F(ListBrowserTest, DownScrollsAtTheBottomAndBeepsAtTheEnd) {
    add_jobs(14);
    browse({platform::kDown, platform::kDown});
    EXPECT_EQ(state.row, 10);
    EXPECT_EQ(state.key, "W940030");
    EXPECT_EQ(bells(), 0);

    state = {};
    // Eleven Downs reach row 19 on W94012, two more scroll to W94014 with W94003 on top, and the
    // last finds no line.
    for (int i = 0; i < 14; ++i) hl::push_key(platform::kDown);
    browse({});
    EXPECT_EQ(state.row, 19);
    EXPECT_EQ(state.key, "W940140");
    EXPECT_EQ(number_at(8), "W94003");
    EXPECT_EQ(number_at(19), "W94014");
    EXPECT_EQ(hl::attr_at(18, 3), jobs::window_attr());
    EXPECT_EQ(hl::attr_at(19, 3), jobs::highlight_attr());
    EXPECT_EQ(bells(), 1);  // the fourteenth Down is past the last line
}

TEST_F(ListBrowserTest, UpScrollsAtTheTopAndBeepsAtTheFirstLine) {
    add_jobs(20);
    // Two Ups without a bell end on W94008, so the start was W94010: the tail after the code does
    // not move the selection to the next line.
    state.key = "W940100~";
    browse({platform::kUp, platform::kUp});
    EXPECT_EQ(number_at(8), "W94008");
    EXPECT_EQ(number_at(19), "W94019");
    EXPECT_EQ(state.key, "W940080");
    EXPECT_EQ(state.row, 8);
    EXPECT_EQ(bells(), 0);
    state = {};
    browse({platform::kUp});
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(state.key, "W940010");
}

// Page Down keeps the old bottom line as the new top, so it moves eleven lines: W94001, W94012,
// W94023. The highlight stays on its row while the page moves, but goes to row 8 when the end or
// the start of the file stops a full step.
TEST_F(ListBrowserTest, PageDownAndUpFollowThePageRules) {
    add_jobs(30);
    state.row = 10;
    state.key = "W940030";
    browse({platform::kPgDn});
    EXPECT_EQ(number_at(8), "W94012");  // the old bottom line is on top
    EXPECT_EQ(state.row, 10);
    EXPECT_EQ(state.key, "W940140");
    browse({platform::kPgDn});
    EXPECT_EQ(number_at(8), "W94023");
    EXPECT_EQ(bells(), 0);
    browse({platform::kPgDn});  // W94030 is on the page: no line beyond it
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(number_at(8), "W94019");
    EXPECT_EQ(number_at(19), "W94030");
    EXPECT_EQ(state.row, 8);

    // The bell from the last Page Down would otherwise be counted in the checks below.
    hl::clear_sounds();
    browse({platform::kPgUp});  // eleven lines before W94019: W94008
    EXPECT_EQ(number_at(8), "W94008");
    EXPECT_EQ(number_at(19), "W94019");
    EXPECT_EQ(state.row, 8);
    EXPECT_EQ(bells(), 0);
    browse({platform::kPgUp});  // only seven lines before W94008
    EXPECT_EQ(bells(), 1);
    EXPECT_EQ(number_at(8), "W94001");
    EXPECT_EQ(state.key, "W940010");
}

TEST_F(ListBrowserTest, PagingAFileThatFitsOnePageBeeps) {
    add_jobs(12);
    browse({platform::kPgDn});
    EXPECT_EQ(bells(), 1);
    state = {};
    model.lines.clear();
    browse({platform::kPgUp, platform::kDown, platform::kUp});
    // One bell from the full page above and one for each of the three keys on the empty list.
    EXPECT_EQ(bells(), 4);
    EXPECT_EQ(state.key, "");
}

TEST_F(ListBrowserTest, ALetterPutsTheCurrentLineOnTop) {
    add_jobs(20);
    browse({platform::kDown, platform::kDown, 'x'});
    EXPECT_EQ(number_at(8), "W94003");
    EXPECT_EQ(state.row, 8);
    EXPECT_EQ(state.key, "W940030");
}

TEST_F(ListBrowserTest, APageThatCannotBeFilledAboveMovesTheLineUp) {
    add_jobs(20);
    // Row 15 needs seven lines above W94003 and there are only two, so the page starts at W94001
    // and the line moves up to row 10.
    state.key = "W940030";
    state.row = 15;
    browse({});
    EXPECT_EQ(number_at(8), "W94001");
    EXPECT_EQ(state.row, 10);
    state.key = "W949990";  // past the end: the last line
    state.row = 19;
    browse({});
    EXPECT_EQ(state.key, "W940200");
    EXPECT_EQ(number_at(19), "W94020");
}

TEST_F(ListBrowserTest, FunctionKeysOnlyWhenAskedFor) {
    add_jobs(3);
    hl::push_key(platform::kF10);
    EXPECT_EQ(jobs::list_browser(files, state), platform::kF10);
    state.function_keys = false;
    // F10 is passed over here without returning, so the call ends on the Del queued behind it.
    hl::push_key(platform::kF10);
    hl::push_key(platform::kDel);
    EXPECT_EQ(jobs::list_browser(files, state), platform::kDel);
    for (int k : {platform::kIns, platform::kEnter}) {
        hl::push_key(k);
        EXPECT_EQ(jobs::list_browser(files, state), k);
    }
}

TEST_F(ListBrowserTest, CostsModeShowsOnlyLinesWithABid) {
    // Five of the seven jobs are left, on rows 8 to 12. The continuation line added below sorts
    // right after W940010 and would take row 9 if lines without a bid were shown.
    add_jobs(7);  // W94003 and W94006 have no bid
    model.add(line("W940011", "more", ' ', 0));
    state.mode = jobs::kCostsMode;
    browse({platform::kDown, platform::kDown});
    EXPECT_EQ(text_at(8, 2, 6), "W94001");
    EXPECT_EQ(text_at(9, 2, 6), "W94002");
    EXPECT_EQ(text_at(10, 2, 6), "W94004");
    EXPECT_EQ(text_at(12, 2, 6), "W94007");
    EXPECT_EQ(text_at(13, 2, 6), "      ");
    EXPECT_EQ(text_at(8, 9, 11), "     100.00");
    EXPECT_EQ(state.key, "W940040");
    for (int col : {8, 20, 32, 44, 56, 68}) EXPECT_NE(hl::char_at(13, col), ' ') << col;
}

}  // namespace
