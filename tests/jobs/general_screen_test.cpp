/*
 * Drives the General Information screen with scripted keys over a model of the job files, then
 * checks the model's lines, key sets and history as well as the text and colours on the screen. A
 * test queues its keys before the screen starts, because the screen reads them as it runs. Scripts
 * for run() must lead out of the screen, usually with a last Esc for the list, while
 * run_until_waiting() is for those that stop at a box or window. Tests that expect the program to
 * end install a handler that throws, and reset it afterwards.
 */
#include "data/job_keys.h"
#include "jobs/job_screens.h"
#include "jobs/screen_colours.h"
#include "screen_fixture.h"
#include "ui/widgets/error_screen.h"

#include "support/temp_dir.h"
#include "ui/platform/keys.h"

namespace {

using namespace jobs_test;
namespace hl = platform::headless;
using namespace platform;

class GeneralScreenTest : public ScreenTest {
protected:
    void run() { run_screen(jobs::job_general_information); }
    // The ScreenTest:: qualifier is needed: this method hides the base's method of the same name,
    // which takes the screen to run.
    void run_until_waiting() { ScreenTest::run_until_waiting(jobs::job_general_information); }
    const data::JobRecord& at(const std::string& code) { return model.lines.at(code); }
};

TEST_F(GeneralScreenTest, AddsAJobWithTwoContinuationLines) {
    keys({kIns, kEnter});  // the proposed number
    type("Smith garage", {kEnter});
    // Typed in lower case on purpose: the status is expected on file as 'P'.
    type("p", {kEnter});
    type("1500", {kEnter});
    type("1200", {kEnter});                     // the estimated cost pop-up
    type("01051994", {kEnter});                 // bid date; line 1 follows
    type("roof and siding", {kEnter, kEnter});  // blank status ends the line
    type("two coats", {kEnter, kEnter});
    keys({kEsc, kEsc});  // line 3 left empty
    run();

    ASSERT_EQ(model.lines.size(), 3u);
    const data::JobRecord& main = at("W940010");
    EXPECT_EQ(main.description, data::padded_text("Smith garage", 39));
    EXPECT_EQ(main.status, 'P');
    EXPECT_EQ(main.bid.raw, 1500 * 10000);
    EXPECT_EQ(main.estimated_cost.raw, 1200 * 10000);
    EXPECT_EQ((std::array<int, 3>{main.month, main.day, main.year}), (std::array<int, 3>{1, 5, 1994}));
    EXPECT_EQ(at("W940011").description, data::padded_text("roof and siding", 39));
    EXPECT_EQ(at("W940011").status, ' ');
    EXPECT_EQ(at("W940012").description, data::padded_text("two coats", 39));
    EXPECT_EQ(model.job_nos, (std::set<std::string>{"W940010"}));
    // The date key is year, month and day followed by the line's code, so it sorts by date:
    // 19940105 and W940010 make 15 characters, padded to 17.
    EXPECT_EQ(model.job_dates, (std::set<std::string>{data::padded_text("19940105W940010", 17)}));
    // The history key is the two-digit year and the month, padded to four characters: January 1994
    // gives "941 ".
    const data::HistoryRecord& month = model.history.at("941 ");
    EXPECT_EQ(month.totals[2].count, 1);  // "P"
    // Money is held in ten-thousandths, so 1500 is 15,000,000 raw.
    EXPECT_EQ(month.totals[2].amount.raw, 1500 * 10000);
    // The list shows the job from the first row, its continuation lines without the number.
    EXPECT_EQ(number_at(8), "W94001");
    EXPECT_EQ(number_at(9), "      ");
    EXPECT_EQ(text_at(9, 10, 15), "roof and siding");
    EXPECT_EQ(text_at(8, 52, 14), "      1,500.00");
    EXPECT_EQ(text_at(8, 67, 10), " 1/ 5/1994");
    EXPECT_GE(model.status_paints, 1);
}

// A click on "Ins Add" of the key bar adds, as Ins does, in a terminal whose
// Ins key the program never sees.
TEST_F(GeneralScreenTest, AClickOnInsAddAdds) {
    test_support::TempDir dir;
    std::filesystem::copy_file(std::filesystem::path(LW_SOURCE_DIR) / "share" / "FKEY.LST", dir / "FKEY.LST");
    // The directory with the key bar's list is made current before the screen runs. This object is
    // declared after dir, so it is destroyed first.
    test_support::ChangeDir cwd(dir.path());
    mouse_present = -1;
    hl::click(24, 2);
    keys({kEnter});
    type("Clicked in", {kEnter});
    // F1 saves the line without going on to a continuation line, so one Esc is enough to leave the
    // list.
    type("L", {kF1, kEsc});
    run();
    ASSERT_EQ(model.lines.count("W940010"), 1u);
    EXPECT_EQ(at("W940010").description, data::padded_text("Clicked in", 39));
}

TEST_F(GeneralScreenTest, ProposesTheNextNumberOfTheFiscalYear) {
    struct Case {
        const char* on_file;  // "" for an empty file
        const char* proposed;
    };
    for (const Case& c : {Case{"", "W940010"}, Case{"W940172", "W940180"}, Case{"W930990", "W940010"}}) {
        model = ModelFiles{};
        SetUp();
        if (*c.on_file) model.add(line(c.on_file, "old job", 'L'));
        keys({kIns, kEnter});
        type("new job", {kEnter});
        type("L", {kF1, kEsc});
        run();
        EXPECT_EQ(model.lines.count(c.proposed), 1u) << c.on_file;
        // The new job adds exactly one line, with nothing written for a continuation.
        EXPECT_EQ(model.lines.size(), *c.on_file ? 2u : 1u);
    }
}

TEST_F(GeneralScreenTest, AnIncompleteNumberIsRefused) {
    keys({kIns});
    // Five characters, one short of a full job number.
    type("W9401", {kEnter});
    run_until_waiting();
    EXPECT_TRUE(on_screen("You have entered an incomplete job"));
    EXPECT_TRUE(model.lines.empty());
}

TEST_F(GeneralScreenTest, ANumberWithBlanksIsIncompleteToo) {
    keys({kIns});
    // Six characters with a blank among them, so a check of the length alone would let it through.
    type("W9 401", {kEnter});
    run_until_waiting();
    EXPECT_TRUE(on_screen("You have entered an incomplete job"));
}

TEST_F(GeneralScreenTest, AJobAlreadyOnFileIsRefusedAndTheCodeAskedAgain) {
    add_jobs(5);
    keys({kIns});
    type("W94005", {kEnter});
    run_until_waiting();
    EXPECT_TRUE(on_screen("Job W94005 is already on"));
    EXPECT_EQ(model.lines.size(), 5u);

    // After the note the code field is edited again and a free number is taken.
    model = ModelFiles{};
    // The first run stopped at the note, so the second half starts over with fresh files and its
    // own script.
    SetUp();
    add_jobs(5);
    keys({kIns});
    // The first Enter submits the number on file, the second closes the note; the next number is
    // then typed into the same field.
    type("W94005", {kEnter, kEnter});
    type("W94044", {kEnter});
    type("other job", {kEnter});
    type("L", {kF1, kEsc});
    run();
    EXPECT_EQ(model.lines.size(), 6u);
    EXPECT_EQ(model.lines.count("W940440"), 1u);
}

TEST_F(GeneralScreenTest, ALoggedJobSkipsTheBidAndDate) {
    keys({kIns, kEnter});
    type("estimate only", {kEnter});
    type("L", {kEnter});  // ends the line; the continuation line is left with F1
    keys({kF1, kEsc});
    run();
    const data::JobRecord& r = at("W940010");
    EXPECT_EQ(r.status, 'L');
    EXPECT_EQ(r.bid.raw, 0);
    EXPECT_EQ(r.month, 0);
    EXPECT_EQ(r.year, 0);
    // A job without a date still gets a date key, with eight zeros in place of the date.
    EXPECT_EQ(model.job_dates, (std::set<std::string>{data::padded_text("00000000W940010", 17)}));
    // The undated history record must exist, since at() would throw, but its totals stay those of
    // an empty one: a logged job adds nothing to them.
    EXPECT_EQ(model.history.at(" 00 ").totals, data::empty_history(" 00").totals);
}

TEST_F(GeneralScreenTest, AWrongStatusShowsTheHelp) {
    keys({kIns, kEnter});
    type("a job", {kEnter});
    type("X", {kEnter});
    run_until_waiting();
    EXPECT_TRUE(on_screen("Use one of these letters for Job"));
    EXPECT_TRUE(on_screen("ompleted job"));
}

TEST_F(GeneralScreenTest, EscAsksToSaveAndNoLeavesTheFilesAlone) {
    add_jobs(2);
    // A copy, not a reference, so the comparison after the run is with the lines as they were.
    const auto before = model.lines;
    keys({kEnter});  // edit W94001
    // Enter ends the description field; Esc then brings up the question that N answers.
    type("Renamed", {kEnter, kEsc});
    type("N");
    keys({kEsc});
    run();
    EXPECT_EQ(model.lines, before);
    // Equal lines alone would not show a rewrite of the same data; the write count does.
    EXPECT_EQ(model.writes, 0);

    keys({kEnter});
    type("Renamed", {kEnter, kEsc});
    type("Y");
    keys({kEsc});
    run();
    EXPECT_EQ(at("W940010").description, data::padded_text("Renamed", 39));
    // The model is not reset between the two runs, so this single write covers both: none for N,
    // one for Y.
    EXPECT_EQ(model.writes, 1);
}

TEST_F(GeneralScreenTest, LeavingALineWithoutDescriptionAsksNothing) {
    for (int key : {kEsc, kF2, kF1}) {
        // No answer is queued for a save question. The first key after the number leaves the empty
        // line, the last Esc leaves the list.
        keys({kIns, kEnter, key, kEsc});
        run();
        EXPECT_TRUE(model.lines.empty()) << key;
    }
}

TEST_F(GeneralScreenTest, DeletesAThreeLineJobWithItsKeysAndHistory) {
    model.add(line("W940010", "first", 'Y', 800, 3, 1, 1994));
    model.add(line("W940020", "second", 'P', 1000, 3, 2, 1994));
    model.add(line("W940021", "more", ' '));
    model.add(line("W940022", "and more", ' '));
    model.add(line("W940030", "third", 'P', 50, 3, 3, 1994));
    // One Down moves from W94001 to W94002, the job with two continuation lines.
    keys({kDown, kDel});
    type("Y");
    keys({kEsc});
    run();
    EXPECT_EQ(model.lines.size(), 2u);
    EXPECT_EQ(model.job_nos, (std::set<std::string>{"W940010", "W940030"}));
    // March had two "P" jobs, 1000 and 50. Deleting W94002 must take both its count and its amount
    // out, leaving 1 and 50.
    EXPECT_EQ(model.history.at("943 ").totals[2].count, 1);
    EXPECT_EQ(model.history.at("943 ").totals[2].amount.raw, 50 * 10000);
    EXPECT_EQ(number_at(9), "W94003");  // the line after the job, on the same row
    EXPECT_EQ(hl::attr_at(9, 3), jobs::highlight_attr());
}

TEST_F(GeneralScreenTest, DeletingAnswersNoKeepsTheJob) {
    add_jobs(3);
    keys({kDel});
    type("N");
    keys({kEsc});
    run();
    EXPECT_EQ(model.lines.size(), 3u);
}

TEST_F(GeneralScreenTest, DeletingTheLastJobMovesUpARow) {
    add_jobs(3);
    // Two Downs put the highlight on W94003 in row 10. With no line after it to move up, the
    // highlight must go to row 9.
    keys({kDown, kDown, kDel});
    type("Y");
    keys({kEsc});
    run();
    EXPECT_EQ(model.lines.size(), 2u);
    EXPECT_EQ(number_at(9), "W94002");
    EXPECT_EQ(hl::attr_at(9, 3), jobs::highlight_attr());
}

TEST_F(GeneralScreenTest, FindPutsTheLineOnTopOrSaysNotFound) {
    // Enough jobs that W94025 is not on the first page, which holds rows 8 to 19.
    add_jobs(40);
    keys({kF10});
    type("W94025", {kEnter, kEsc});
    run();
    EXPECT_EQ(number_at(8), "W94025");
    EXPECT_EQ(hl::attr_at(8, 3), jobs::highlight_attr());

    keys({kF10});
    // No code on file begins with W95, so the search must end in the note and not on some nearby
    // line.
    type("W95", {kEnter});
    run_until_waiting();
    EXPECT_TRUE(on_screen("W95 not found on file."));
}

TEST_F(GeneralScreenTest, FindOnAnEmptyFileGivesTheLowTone) {
    // On an empty file F10 opens no window, so the single Esc already leaves the list.
    keys({kF10, kEsc});
    run();
    // Must stop the test here: back() on an empty list of sounds would be undefined.
    ASSERT_FALSE(hl::sounds().empty());
    EXPECT_EQ(hl::sounds().back().frequency_hz, 150);
}

TEST_F(GeneralScreenTest, TheFindWindowOffersTheLetterAndTheCalendarYear) {
    add_jobs(1);
    // The Find window takes its year from this date, giving W95, while a new job's proposed number
    // follows the fiscal year.
    hl::set_date(3, 1, 1995);
    keys({kF10});
    run_until_waiting();
    EXPECT_TRUE(on_screen("Find"));
    EXPECT_EQ(text_at(10, 17, 15), "Job Code W95   ");
}

TEST_F(GeneralScreenTest, AddingOnAFullPageScrollsAndEndsOnTheNewJob) {
    // More jobs than the twelve list rows, so the new W94021 can only be seen if the list scrolls.
    add_jobs(20);
    keys({kIns, kEnter});
    type("new", {kEnter});
    type("L", {kF1, kEsc});
    run();
    EXPECT_EQ(model.lines.count("W940210"), 1u);
    EXPECT_EQ(number_at(19), "W94021");  // the last job: its last line on the bottom row
    EXPECT_EQ(number_at(18), "W94020");
    EXPECT_EQ(hl::attr_at(19, 3), jobs::highlight_attr());
}

TEST_F(GeneralScreenTest, AJobAddedBeforeOthersComesOnTheTopRow) {
    add_jobs(20);
    keys({kIns});
    // W93500 sorts before every job on file, so the list has to start at it for the new job to be
    // seen.
    type("W93500", {kEnter});
    type("older", {kEnter});
    type("L", {kF1, kEsc});
    run();
    EXPECT_EQ(number_at(8), "W93500");
    EXPECT_EQ(number_at(9), "W94001");
}

TEST_F(GeneralScreenTest, NineContinuationLinesAtMost) {
    keys({kIns, kEnter});
    type("big job", {kEnter});
    type("L", {kEnter});
    // The first Enter ends the description and the second leaves the status blank, which ends the
    // line and opens the next.
    for (int i = 1; i <= 9; ++i) type("line " + std::to_string(i), {kEnter, kEnter});
    keys({kEsc});
    run();
    EXPECT_EQ(model.lines.size(), 10u);
    EXPECT_EQ(model.lines.rbegin()->first, "W940019");
}

TEST_F(GeneralScreenTest, AFailedReadOfTheJobToDeleteEndsOnTheErrorScreen) {
    struct Ended {};
    // Throwing from the program-end handler brings control back to the test, where EXPECT_THROW
    // catches it.
    widgets::set_program_end([](int) { throw Ended{}; });
    add_jobs(2);
    model.fail_writes = base::Status::kCorruptIndex;
    keys({kDel});
    type("Y");
    keys({kEnter});  // the key the error screen waits for
    EXPECT_THROW(run(), Ended);
    EXPECT_TRUE(on_screen("Corrupt index"));
    EXPECT_TRUE(on_screen("JobDE"));
    // The failed delete must leave both jobs on file.
    EXPECT_EQ(model.lines.size(), 2u);
    widgets::reset_program_end();
}

// A full disk is told, the line stays as typed, and saving it again (with
// room made meanwhile) keeps it: the program never stops for it.
TEST_F(GeneralScreenTest, ADiskFullWhileSavingIsToldAndTheLineIsSavedAgain) {
    struct Ended {};
    widgets::set_program_end([](int) { throw Ended{}; });
    // Nothing in this test clears the failure, yet the second save is expected to succeed: it
    // stands for one failed write.
    model.fail_writes = base::Status::kShortTransfer;
    keys({kIns, kEnter});
    type("a job", {kEnter});
    type("L", {kEnter});  // the last field: the save fails
    keys({kEnter});       // the box
    keys({kF1, kEsc});    // the line, still as typed, saved again
    run();
    bool told = false;
    // The last screen no longer shows the box, so the recorded frames are searched. Both flags
    // start anew for each frame, because the box and the typed line must be visible together.
    for (const auto& frame : platform::headless::frames()) {
        bool box = false, line = false;
        for (int row = 1; row <= 25; ++row) {
            box = box || frame.line(row).find("The disk is full, so the change") != std::string::npos;
            line = line || frame.line(row).find("a job") != std::string::npos;
        }
        told = told || (box && line);
    }
    EXPECT_TRUE(told) << "the box, with the line typed behind it";
    ASSERT_EQ(model.lines.size(), 1u);
    EXPECT_EQ(model.lines.begin()->second.description, data::padded_text("a job", data::kDescriptionSize));
    EXPECT_EQ(model.lines.begin()->second.status, 'L');
    widgets::reset_program_end();
}

TEST_F(GeneralScreenTest, AFileErrorWhileSavingIsReportedAndTheAddEnds) {
    // Unlike a full disk, this status offers no second try: the file error is shown and the line
    // is not kept.
    model.fail_writes = base::Status::kAccessDenied;
    keys({kIns, kEnter});
    type("a job", {kEnter});
    type("L", {kEnter});
    run_until_waiting();
    EXPECT_TRUE(on_screen("File error 5"));
    EXPECT_TRUE(on_screen("occured in JobEdit"));
    EXPECT_TRUE(model.lines.empty());
}

TEST_F(GeneralScreenTest, AFailedReadOfTheLineToEditIsReported) {
    add_jobs(2);
    model.fail_read_code = "W940020";
    model.fail_read_status = base::Status::kAccessDenied;
    // Down moves to W94002, and Enter asks for the read that is set to fail.
    keys({kDown, kEnter});
    run_until_waiting();
    EXPECT_TRUE(on_screen("File error 5"));

    struct Ended {};
    widgets::set_program_end([](int) { throw Ended{}; });
    model.fail_read_code = "W940020";
    // The same read with another status: a short transfer while reading ends the program through
    // the error screen, where access denied was only reported.
    model.fail_read_status = base::Status::kShortTransfer;
    keys({kDown, kEnter, kEnter});  // the last key for the error screen
    EXPECT_THROW(jobs::job_general_information(files), Ended);
    EXPECT_TRUE(on_screen("JobEdit"));
    widgets::reset_program_end();
    // Neither failed read may lead to a write of the line.
    EXPECT_EQ(model.writes, 0);
}

}  // namespace
