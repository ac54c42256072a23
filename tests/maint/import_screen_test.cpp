// File / Import jobs on the headless screen: the CSV file chosen from the
// list of *.CSV, every row in with the summary shown; refused rows listed
// with their row, column and reason, after which No leaves the job book as
// it was and Yes brings in the rows that passed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/job_file_handles.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/settings.h"
#include "data/unflushed_marker.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"
#include "maint/import_screen.h"
#include "maint/maint_commands.h"
#include "shell/dispatch.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/help_file.h"

using base::Status;

namespace {

namespace hl = platform::headless;
using platform::kEnter;
using platform::kEsc;

constexpr int kImportItem = 8;  // File / Import jobs

// Each test gets its own temporary directory with one job line on file, the job files open and the
// real menu commands in place, so a test drives the import through dispatch as the menu would.
class ImportScreen : public ::testing::Test {
protected:
    test_support::TempDir dir;
    // Declared after dir because it is built from dir.path(); members are also destroyed in
    // reverse order, so this one goes before the directory does.
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        data::reset_config();
        data::reset_settings();
        data::JobRecord r;
        r.code = "W940010";
        r.description = data::padded_text("On file", data::kDescriptionSize);
        r.status = 'P';
        r.bid = base::Money{10'000};
        r.month = 3;
        r.day = 1;
        r.year = 1994;
        test_support::add_lines({r});
        // The index manager has to be running before the job files are opened; codes_on_file ends
        // the two in the reverse order.
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        ASSERT_EQ(data::open_job_files().status, Status::kOk);
        shell::command_table() = maint::menu_commands();
    }
    // Tests that look only at the screen never close the files, so the global state is reset here
    // for the next test, whichever way this one ended.
    void TearDown() override {
        shell::reset_command_table();
        keyfile::reset_index_manager();
        data::reset_unflushed_mark();
        data::reset_settings();
        data::reset_config();
    }

    // The command until its keys run out; true when it ended by itself.
    static bool run(const std::vector<int>& keys) {
        // The command runs to its end inside dispatch, so its keys must all be queued beforehand.
        for (const int k : keys) hl::push_key(k);
        try {
            shell::dispatch(1, kImportItem);
        } catch (const hl::ScriptExhausted&) {
            // Not a failure: the command was waiting for one more key, and the screen still shows
            // what it was waiting on, ready for on_screen.
            return false;
        }
        return true;
    }
    static bool on_screen(const std::string& text) {
        return hl::screen_text().find(text) != std::string::npos;
    }

    // Closes the files and ends the index manager first, so the codes come from what reached the
    // disk. Call it once, after the last look at record_counts, since the command has no open
    // files afterwards.
    std::vector<std::string> codes_on_file() {
        EXPECT_EQ(data::close_job_files(), Status::kOk);
        EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);
        std::vector<std::string> codes;
        for (const auto& [code, bytes] : test_support::lines_on_file()) codes.push_back(code);
        EXPECT_EQ(test_support::check_findings(), "");
        return codes;
    }
};

TEST_F(ImportScreen, EveryRowPassesAndIsInWhenTheSummaryShows) {
    // The quoted amount holds a comma that must not split the field, and the second row leaves
    // amount and date empty, which is accepted.
    test_support::write_file(dir / "NEW.CSV",
                             "Job No,Description,Status,Amount,Bid Date\r\n"
                             "W94002,New kitchen,P,\"$1,200.00\",3/2/1994\r\n"
                             "W94003,New garage,L,,\r\n");
    // The pattern opens the list of *.CSV; Enter takes NEW.CSV.
    EXPECT_FALSE(run({kEnter, kEnter}));
    EXPECT_TRUE(on_screen("2 rows read (UTF-8, commas): 2 lines")) << hl::screen_text();
    EXPECT_TRUE(on_screen("imported.")) << hl::screen_text();
    // One line from SetUp and two imported; read while the files are still open.
    EXPECT_EQ(data::record_counts.lines, 3) << "the counts of the status line";
    EXPECT_EQ(codes_on_file(), (std::vector<std::string>{"W940010", "W940020", "W940030"}));
}

class ImportScreenRefused : public ImportScreen {
protected:
    void SetUp() override {
        ImportScreen::SetUp();
        // The header is row 1, so W94002 in row 2 passes, W94001 in row 3 clashes with the job
        // from SetUp, and W94004 in row 4 has a status outside the allowed letters.
        test_support::write_file(dir / "ROWS.CSV",
                                 "Job No,Description,Status,Amount,Bid Date\r\n"
                                 "W94002,Good,P,100,3/2/1994\r\n"
                                 "W94001,On file again,P,100,3/2/1994\r\n"
                                 "W94004,Bad status,Q,100,3/2/1994\r\n");
        jobs_before = test_support::read_file(dir / "Jobs.KTB");
    }
    std::string jobs_before;
};

TEST_F(ImportScreenRefused, FirstTheSummary) {
    // The two keys take the pattern and the file; the run then stops at the summary, where one of
    // three rows is left after two refusals.
    EXPECT_FALSE(run({kEnter, kEnter}));
    EXPECT_TRUE(on_screen("3 rows read (UTF-8, commas): 1 line would")) << hl::screen_text();
}

TEST_F(ImportScreenRefused, ThenTheListOfRefusedRows) {
    EXPECT_FALSE(run({kEnter, kEnter, kEnter}));
    EXPECT_TRUE(on_screen("Refused rows")) << hl::screen_text();
    EXPECT_TRUE(on_screen("row 3, column A (Job No): job W94001 line 0 is already on file"))
        << hl::screen_text();
    EXPECT_TRUE(on_screen("row 4, column C (Status): \"Q\" is not a status: L, P, N, Y or C"))
        << hl::screen_text();
}

// The run ends by itself here, since after No there is no further notice to close.
TEST_F(ImportScreenRefused, NoLeavesTheJobBookAsItWas) {
    // The summary, the list, then No to bringing in the row that passed.
    EXPECT_TRUE(run({kEnter, kEnter, kEnter, kEsc, kEsc}));
    EXPECT_EQ(codes_on_file(), std::vector<std::string>{"W940010"});
    // The first 32 bytes are left out on both sides; everything after them must match byte for
    // byte.
    EXPECT_EQ(test_support::read_file(dir / "Jobs.KTB").substr(32), jobs_before.substr(32));
}

TEST_F(ImportScreenRefused, YesBringsInTheRowsThatPassed) {
    // Differs from the No run in the last key alone; the closing summary then waits for a key,
    // hence false.
    EXPECT_FALSE(run({kEnter, kEnter, kEnter, kEsc, kEnter}));
    EXPECT_TRUE(on_screen("3 rows read (UTF-8, commas): 1 line imported, 2")) << hl::screen_text();
    EXPECT_EQ(codes_on_file(), (std::vector<std::string>{"W940010", "W940020"}));
}

TEST_F(ImportScreen, AFileThatIsNoTableOfJobsIsToldAndNothingIsWritten) {
    test_support::write_file(dir / "OTHER.CSV", "Name,Phone\r\nAnn,555\r\n");
    EXPECT_FALSE(run({kEnter, kEnter}));
    EXPECT_TRUE(on_screen("Nothing was imported: the header row (row 1)")) << hl::screen_text();
    EXPECT_EQ(codes_on_file(), std::vector<std::string>{"W940010"});
}

TEST(ImportScreenHelp, TheHelpFileHasATopicForTheMenuItem) {
    const std::string text = test_support::read_file(std::string(LW_SOURCE_DIR) + "/share/LEDGERWICK.HLP");
    const auto topics = widgets::index_help_file(text);
    const int topic = widgets::find_help_topic(topics, "Import jobs");
    // A negative result would turn into a huge subscript in the cast below, so the test has to
    // stop here.
    ASSERT_GE(topic, 0);
    EXPECT_NE(widgets::help_text(text, topics[static_cast<std::size_t>(topic)].position).find("Job #"),
              std::string::npos);
}

TEST(ImportScreenLines, LongRefusalsAreCutAtABlankAndIndented) {
    const std::vector<data::ImportRefusal> refusals = {
        {.row = 12, .field = 2, .column = "C (Description)", .reason = "the description is empty"},
        {.row = 7,
         .field = 5,
         .column = "F (Bid Date)",
         .reason = "\"1994-02-30\" is not a date of the calendar from 1900 to 2100"}};
    // The width is inclusive and counts the indent: the line ending in "1994-02-30" with its
    // quotes is exactly 40 characters, while adding 1900 to the 37 of the next line would make 42.
    // Row 12 stays ahead of row 7, as the refusals keep the order they were given in.
    EXPECT_EQ(maint::refusal_lines(refusals, 40),
              (std::vector<std::string>{"row 12, column C (Description): the", "   description is empty",
                                        "row 7, column F (Bid Date): \"1994-02-30\"",
                                        "   is not a date of the calendar from", "   1900 to 2100"}));
}

}  // namespace
