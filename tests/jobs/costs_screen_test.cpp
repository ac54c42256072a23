/*
 * Plays queued keys into the job costs screen over a small set of job lines, then checks the
 * stored lines, the number of writes and the text on the screen. The keys have to be queued before
 * the run starts, in the order the screen will ask for them. A test that looks at a pop-up or a
 * question stops the run while the screen waits for a key; the others play on until the screen is
 * left. The last fixture compares whole screens cell by cell.
 */
#include "jobs/job_screens.h"
#include "jobs/screen_colours.h"
#include "presented_frames.h"
#include "screen_fixture.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"

namespace {

using namespace jobs_test;
namespace hl = platform::headless;
using namespace platform;

class CostsScreenTest : public ScreenTest {
protected:
    // Two of the four lines have a bid and two do not. Tests that call this again put a fresh
    // model in place first; before is the copy that "nothing changed" is checked against.
    void SetUp() override {
        ScreenTest::SetUp();
        model.add(line("W940010", "logged", 'L'));
        model.add(line("W940020", "house", 'P', 1000, 3, 1, 1994));
        model.add(line("W940021", "more", ' '));
        model.add(line("W940030", "barn", 'Y', 250, 3, 9, 1994));
        before = model.lines;
    }
    void run() { run_screen(jobs::job_costs_estimates); }
    void run_until_question() { run_until_waiting(jobs::job_costs_estimates); }
    // Only queues the keys, so it must stand between the keys that open a field and the text typed
    // into it.
    static void backspaces(int n) {
        for (int i = 0; i < n; ++i) hl::push_key(kBackspace);
    }
    const data::JobRecord& at(const std::string& code) { return model.lines.at(code); }
    std::map<std::string, data::JobRecord> before;
};

// The list shows six characters of the code, so W940020 and W940021 would look alike. W94003 on
// the second row is what proves that W940021, without a bid, was left out.
TEST_F(CostsScreenTest, ListsOnlyLinesWithABid) {
    keys({kEsc});
    run();
    EXPECT_TRUE(on_screen("Job Costs & Estimates"));
    EXPECT_EQ(text_at(8, 2, 6), "W94002");
    EXPECT_EQ(text_at(8, 9, 11), "    1000.00");
    EXPECT_EQ(text_at(9, 2, 6), "W94003");
    EXPECT_EQ(text_at(10, 2, 6), "      ");
    EXPECT_EQ(hl::attr_at(8, 2), jobs::highlight_attr());
}

TEST_F(CostsScreenTest, RetypingTheSameValuesWritesNothingAndAsksNothing) {
    keys({kEnter});
    backspaces(4);
    type("1000", {kEnter});  // the same contract price
    type("", {kEnter, kEnter, kEsc});
    keys({kEsc});
    run();
    EXPECT_EQ(model.writes, 0);
    EXPECT_EQ(model.lines, before);
}

// The first Enter opens the line, the second passes the contract price. The history stays as it
// was because only a contract price is posted there.
TEST_F(CostsScreenTest, AChangedEstimateIsWrittenOnF1WithoutAQuestion) {
    const auto history = model.history;
    keys({kEnter, kEnter});  // to the "Est. Cost" pop-up
    type("750", {kF1, kEsc});
    run();
    EXPECT_EQ(model.writes, 1);
    // raw counts ten-thousandths, so 750.00 is 7500000.
    EXPECT_EQ(at("W940020").estimated_cost.raw, 750 * 10000);
    EXPECT_EQ(model.history, history);
}

TEST_F(CostsScreenTest, EscAfterAChangeAsksBeforeItDiscards) {
    keys({kEnter, kEnter, kEnter});
    type("300", {kEsc});  // amount billed
    run_until_question();
    EXPECT_TRUE(on_screen("Do you want to save the changes"));

    // The run above was left at the question, so the model is built anew before the answers are
    // tried.
    model = ModelFiles{};
    SetUp();
    keys({kEnter, kEnter, kEnter});
    type("300", {kEsc});
    type("N");
    keys({kEsc});
    run();
    EXPECT_EQ(model.writes, 0);
    EXPECT_EQ(model.lines, before);

    // No reset is needed here: the N left the lines and the write count as they were, so the one
    // write below belongs to the Y.
    keys({kEnter, kEnter, kEnter});
    type("300", {kEsc});
    type("Y");
    keys({kEsc});
    run();
    EXPECT_EQ(model.writes, 1);
    EXPECT_EQ(at("W940020").billed.raw, 300 * 10000);
}

// The job is dated March 1994, hence the record "943 ". It must hold the full 1200, not the 200
// the price rose by, and count the job once.
TEST_F(CostsScreenTest, AChangedContractPriceMovesTheHistoryWithIt) {
    keys({kEnter});
    backspaces(4);
    type("1200", {kF1, kEsc});
    run();
    EXPECT_EQ(at("W940020").bid.raw, 1200 * 10000);
    const data::HistoryRecord& march = model.history.at("943 ");
    EXPECT_EQ(march.totals[2].amount.raw, 1200 * 10000);  // "P", as the General Information screen posts
    EXPECT_EQ(march.totals[2].count, 1);
    EXPECT_EQ(text_at(8, 9, 11), "    1200.00");
}

// A full disk: the box, then the figures as typed, saved again with F1.
TEST_F(CostsScreenTest, ADiskFullWhileSavingLeavesTheFiguresToSaveAgain) {
    // The failure hits one write only, and that write is not counted: the second F1 succeeds and
    // writes ends at 1.
    model.fail_writes = base::Status::kShortTransfer;
    keys({kEnter, kEnter, kEnter});
    type("300", {kF1});  // amount billed: the save fails
    keys({kEnter});      // the box
    keys({kF1, kEsc});   // the figures still as typed, saved again
    run();
    EXPECT_EQ(model.writes, 1);
    EXPECT_EQ(at("W940020").billed.raw, 300 * 10000);
    // The box is closed by the time the run ends, so the final screen no longer has it.
    EXPECT_TRUE(jobs_test::shown_together({"The disk is full, so the change"}));
}

TEST_F(CostsScreenTest, EveryFieldIsReachedInTurn) {
    keys({kEnter});
    // The empty entry keeps the contract price. The other values all differ, so two fields stored
    // in each other's place would show. Enter on the last field saves, which leaves a single Esc
    // to quit the list.
    for (const char* v : {"", "1", "2", "3", "4", "5", "6"}) type(v, {kEnter});
    keys({kEsc});
    run();
    const data::JobRecord& r = at("W940020");
    EXPECT_EQ(r.estimated_cost.raw, 1 * 10000);
    EXPECT_EQ(r.billed.raw, 2 * 10000);
    EXPECT_EQ(r.costs.raw, 3 * 10000);
    EXPECT_EQ(r.payments.raw, 4 * 10000);
    EXPECT_EQ(r.cost_to_complete.raw, 5 * 10000);
    EXPECT_EQ(r.gross_profit.raw, 6 * 10000);
    EXPECT_EQ(model.writes, 1);
    EXPECT_EQ(text_at(8, 69, 10), "      6.00");
}

// W940010 matches the typed text but has no bid and is not listed, so the next listed line is
// taken. W95 lies past every code and brings the message instead.
TEST_F(CostsScreenTest, FindLandsOnAVisibleLine) {
    keys({kF10});
    type("W94001", {kEnter, kEsc});
    run();
    EXPECT_EQ(text_at(8, 2, 6), "W94002");

    keys({kF10});
    type("W95", {kEnter});
    run_until_waiting(jobs::job_costs_estimates);
    EXPECT_TRUE(on_screen("W95 not found on file."));
}

TEST_F(CostsScreenTest, TheEstimatedCostShowsInItsPopUp) {
    model.lines.at("W940020").estimated_cost = *base::money_from_double(876.5);
    keys({kEnter});
    // Stops with the contract price being edited, when the pop-up already shows the estimate.
    run_until_question();
    EXPECT_TRUE(on_screen("Est. Cost"));
    EXPECT_EQ(text_at(10, 17, 11), "     876.50");
}

// The whole map is compared, so a line added or removed would show as well as a changed one.
TEST_F(CostsScreenTest, InsAndDelDoNothing) {
    keys({kIns, kDel, kF2});
    run();
    EXPECT_EQ(model.lines, before);
}

}  // namespace

namespace {

using namespace jobs_test;
using namespace platform;

class WidestBidTest : public CostsScreenTest {
protected:
    struct Area {
        int row;
        int col;  // the 11 columns of a "########.##" field from here
    };
    // The screen once the keys are used up, for the job's bid and estimate.
    Screen screen_after(std::initializer_list<int> codes, double amount) {
        // Each call starts from a fresh model, so the two screens being compared differ only by
        // the amount.
        model = ModelFiles{};
        SetUp();
        data::JobRecord& r = model.lines.at("W940020");
        r.bid = *base::money_from_double(amount);
        r.estimated_cost = r.bid;
        keys(codes);
        run_until_question();
        return save_screen();
    }
};

// The widest bid General Information takes has 9 integer digits; these
// columns hold 8. Shown, edited, and in the Est. Cost pop-up, it stays within
// its column with the overflow mark, and every other cell is what an
// ordinary bid leaves there.
TEST_F(WidestBidTest, StaysWithinItsColumnShownAndEdited) {
    const struct {
        std::initializer_list<int> keys;
        std::vector<Area> fields;
    } stages[] = {
        {{}, {{8, 9}}},                          // the list
        {{kEnter}, {{8, 9}, {10, 17}}},          // the contract price edited, the estimate shown
        {{kEnter, kEnter}, {{8, 9}, {10, 17}}},  // the estimate edited in the pop-up
    };
    for (const auto& stage : stages) {
        const Screen ordinary = screen_after(stage.keys, 1000);
        // Must be the second of the two runs: text_at below reads the screen as it now stands,
        // which has to be the one with the widest bid.
        const Screen widest = screen_after(stage.keys, 999999999.99);
        const auto in_field = [&](int row, int col) {
            for (const Area& a : stage.fields)
                if (row == a.row && col >= a.col && col < a.col + 11) return true;
            return false;
        };
        // 999999999.99 needs 12 characters. Without decimals it rounds to 1000000000, ten digits,
        // which with the % mark fill the 11 columns exactly.
        for (const Area& a : stage.fields)
            EXPECT_EQ(text_at(a.row, a.col, 11), "%1000000000") << "stage " << stage.keys.size();
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col <= kCols; ++col) {
                if (in_field(row, col)) continue;
                // Rows and columns count from 1 and the saved cells from 0, row after row: row 2,
                // column 1 is cell kCols.
                const std::size_t i = static_cast<std::size_t>((row - 1) * kCols + col - 1);
                EXPECT_EQ(widest[i].ch, ordinary[i].ch) << "row " << row << " column " << col << ", stage "
                                                        << stage.keys.size();
                // Colours are compared too, so a highlight running past its field is caught even
                // where the characters agree.
                EXPECT_EQ(widest[i].attr, ordinary[i].attr) << "row " << row << " column " << col;
            }
        }
    }
}

}  // namespace
