// Input out of range, too long or at the wrong moment: refused or cut, never
// a crash and never a changed file.
#include "jobs/job_screens.h"
#include "screen_fixture.h"
#include "ui/platform/keys.h"

namespace {

using namespace jobs_test;
namespace hl = platform::headless;
using namespace platform;

class BadInputTest : public ScreenTest {
protected:
    // Each test queues its keys before this call, because the screen takes its input from the
    // script.
    void run() { run_screen(jobs::job_general_information); }
};

TEST_F(BadInputTest, OverlongTextAndFiguresAreCutToTheirFields) {
    keys({kIns, kEnter});
    type(std::string(60, 'd'), {kEnter});
    type("P", {kEnter});
    // Nine digits go to the whole part and two to the cents, so the last four, 2345, are dropped.
    // Raw amounts count ten-thousandths, which makes one cent 100.
    type("123456789012345", {kEnter});  // more digits than the picture holds
    type("", {kEnter});
    type("01051994", {kEnter, kEsc, kEsc});
    run();
    const data::JobRecord& r = model.lines.at("W940010");
    EXPECT_EQ(r.description, std::string(39, 'd'));
    EXPECT_EQ(r.bid.raw, 123456789LL * 10000 + 100);  // 123,456,789.01
}

TEST_F(BadInputTest, AnImpossibleDateIsEditedAgain) {
    keys({kIns, kEnter});
    type("job", {kEnter});
    type("P", {kEnter});
    // The second Enter passes over the estimated cost, so that the next text lands in the date.
    type("10", {kEnter, kEnter});
    type("02301994", {kEnter});  // refused with the bell, then a good date
    type("02281994", {kEnter, kEsc, kEsc});
    run();
    const data::JobRecord& r = model.lines.at("W940010");
    EXPECT_EQ(r.month, 2);
    EXPECT_EQ(r.day, 28);
    EXPECT_GE(bells(), 1);
}

TEST_F(BadInputTest, KeysOnAnEmptyListOnlyBeep) {
    // Esc closes the list and the other nine keys find no line to act on; the bell count is a
    // lower bound, not one per key.
    keys({kEnter, kDel, kPgDn, kPgUp, kUp, kDown, 'a', kF2, kF9, kEsc});
    run();
    EXPECT_TRUE(model.lines.empty());
    EXPECT_EQ(model.writes, 0);
    EXPECT_GE(bells(), 6);
}

TEST_F(BadInputTest, AnEmptyCodeIsIncomplete) {
    keys({kIns, kCtrlEnd, kEnter});
    run_until_waiting(jobs::job_general_information);
    EXPECT_TRUE(on_screen("You have entered an incomplete job"));
}

TEST_F(BadInputTest, AFullYearOfNumbersGivesTheJobsOnFileMessage) {
    for (int i = 0; i < 1000; ++i) {
        char code[8];
        // Codes run from W940000 to W949990, one for each three-digit job number; seven characters
        // and the terminator just fill the buffer.
        std::snprintf(code, sizeof code, "W94%03d0", i);
        model.add(line(code, "taken", 'L'));
    }
    keys({kIns});
    run_until_waiting(jobs::job_general_information);
    EXPECT_TRUE(on_screen("You have 26,000 jobs on file."));

    // After the note the add ends without a line.
    model.writes = 0;
    // Enter answers the note and Esc leaves the list; the counter was zeroed so that it covers
    // this run alone.
    keys({kIns, kEnter, kEsc});
    run();
    EXPECT_EQ(model.writes, 0);
    EXPECT_EQ(model.lines.size(), 1000u);
}

TEST_F(BadInputTest, F10InTheStatusFieldShowsTheHelp) {
    keys({kIns, kEnter});
    type("job", {kEnter});
    keys({kF10});
    run_until_waiting(jobs::job_general_information);
    EXPECT_TRUE(on_screen("Use one of these letters for Job"));
}

}  // namespace
