// File / Year-end Close-out on the headless screen, driven by keys: what the
// dialog leaves alone, which jobs go, JOBS.BAK, the list on the configured
// printer port (a port mapped to a file), and the files sound afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "../ui/widgets/dialog_screen.h"
#include "base/text.h"
#include "data/config.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/job_record.h"
#include "data/rebuild.h"
#include "data/settings.h"
#include "data/unflushed_marker.h"
#include "dated_line.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"
#include "maint/maint_commands.h"
#include "os/file_services.h"
#include "os/printer_port.h"
#include "shell/dispatch.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/check.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;

using maint_test::line;

// 15 August 1994: the year proposed is 1991.
const std::vector<data::JobRecord> kLines = {
    line("W900010", 'N', "1000.00", 1, 15, 1990),  // removed, with its continuation line
    line("W900011", ' ', "0", 0, 0, 0),
    line("W900050", 'Y', "5000.00", 2, 1, 1990),  // won, not completed: never, nor its lines
    line("W900051", 'Y', "300.00", 0, 0, 0),
    line("W910020", 'P', "2500.50", 3, 2, 1991),  // pending: removed only when asked
    line("W930030", 'Y', "750.00", 6, 30, 1993),  // after 1991
    line("W940040", 'L', "0", 0, 0, 0),           // no date: never
    line("W940041", 'C', "99.00", 4, 1, 1980),    // a dated continuation of a job that stays
};

// The history comparison skips these bytes, so the header may change during a run while everything
// after it must not.
constexpr std::size_t kHeaderSize = 32;  // of a data file

// One run on a fresh directory. The keys stop short of answering the final box, so a run that
// reaches it ends there; an empty message means the command returned by itself.
struct Case {
    const char* name;
    std::vector<int> keys;          // up to F1, Esc or F2
    std::vector<std::string> kept;  // the job codes on file afterwards
    std::string message;            // the final box; "" for none
    bool backup;                    // JOBS.BAK afterwards
    bool listed;                    // lpt2.prn written
};

std::vector<int> typed(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<int> keys(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const std::vector<std::string> kAll = {"W900010", "W900011", "W900050", "W900051",
                                       "W910020", "W930030", "W940040", "W940041"};

const Case kCases[] = {
    {"EscChangesNothing", {platform::kEsc}, kAll, "", false, false},
    {"F2AfterEditsChangesNothing", keys({typed("1995"), {platform::kTab}, typed("N"), {platform::kF2}}), kAll,
     "", false, false},
    {"AYearWithNothingToRemove", keys({typed("1985"), {platform::kF1}}), kAll,
     "There were no records found for 1985 to delete.", false, true},
    {"PendingJobsLeftOnFile",
     {platform::kF1},
     {"W900050", "W900051", "W910020", "W930030", "W940040", "W940041"},
     "2 records consisting of 1 jobs have been deleted.",
     true,
     true},
    {"PendingJobsRemoved",
     keys({{platform::kDown, platform::kDown, platform::kShiftTab}, typed("N"), {platform::kF1}}),
     {"W900050", "W900051", "W930030", "W940040", "W940041"},
     "3 records consisting of 2 jobs have been deleted.",
     true,
     true},
    {"YesNoAskedAgainUntilAnswered",
     keys({{platform::kEnter, platform::kEnter}, {' ', platform::kEnter}, typed("n"), {platform::kF1}}),
     {"W900050", "W900051", "W910020", "W930030", "W940040", "W940041"},
     "2 records consisting of 1 jobs have been deleted.",
     true,
     false},
    // W930030 is of 1993 too, but won and not completed.
    {"EnterFromTheLastFieldGoesBackToTheYear",
     keys({{platform::kEnter, platform::kEnter, platform::kEnter},
           typed("1993"),
           {platform::kTab},
           typed("N"),
           {platform::kF1}}),
     {"W900050", "W900051", "W930030", "W940040", "W940041"},
     "3 records consisting of 2 jobs have been deleted.",
     true,
     true},
};

class CloseoutRun : public ::testing::Test {
protected:
    // Must stay declared before cd, whose initializer reads its path. Members are destroyed in
    // reverse, so cd goes before the directory does.
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
    std::string jobs_before;
    std::string history_before;
    // The lines are written and both snapshots read before the job files are opened, so the
    // snapshots hold the bytes as they stood before the command. A failed assertion here skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        data::reset_config();
        data::reset_settings();
        hl::set_date(8, 15, 1994);
        // The list goes to the configured port, here LPT2.
        data::program_config.port = 2;
        // The array counts from 0, so port 2 is lpt[1].
        data::settings().lpt[1] = {.kind = os::PrinterKind::kFile, .target = (dir / "lpt2.prn").string()};
        test_support::add_lines(kLines);
        jobs_before = test_support::read_file(dir / "Jobs.KTB");
        history_before = test_support::read_file(dir / "YTD.KTB");
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        ASSERT_EQ(data::open_job_files().status, Status::kOk);
        shell::command_table() = maint::menu_commands();
    }
    // All of this is process-wide state that would carry over into the next test, also when a
    // failed assertion has left the files open.
    void TearDown() override {
        shell::reset_command_table();
        keyfile::reset_index_manager();
        data::reset_unflushed_mark();
        data::reset_settings();
        data::reset_config();
    }
    // The text of the box at row 12, column 20, its lines joined.
    static std::string box_text() {
        std::string text;
        // Row 13 is the first below the top border. The text ends at the rule that starts in
        // column 21, either the bottom border or the divider above a button row. A box must be on
        // the screen, as nothing else stops the loop.
        for (int row = 13;
             dialog_test::row_text(row, 21, 21) != "─" && dialog_test::row_text(row, 21, 21) != "├"; ++row) {
            text += (text.empty() ? "" : " ") + base::trim_field(dialog_test::row_text(row, 22, 58));
        }
        return text;
    }
    // The command to its end; a final box stays waiting for its key and its
    // text is returned.
    static std::string run(const std::vector<int>& codes) {
        // The whole script is queued first. When the command asks for a key beyond it,
        // ScriptExhausted unwinds out of dispatch with the screen as it was, and the job files
        // stay open until close_files.
        for (int k : codes) hl::push_key(k);
        try {
            shell::dispatch(1, 5);  // File / Year-end Close-out
        } catch (const hl::ScriptExhausted&) {
            return box_text();
        }
        return "";
    }
    // The job files are closed while the index manager still runs. A failed assertion leaves only
    // this helper, and the calling test goes on.
    void close_files() {
        ASSERT_EQ(data::close_job_files(), Status::kOk);
        ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    }
    static std::vector<std::string> codes_on_file() {
        std::vector<std::string> codes;
        for (const auto& [code, bytes] : test_support::lines_on_file()) codes.push_back(code);
        return codes;
    }
};

class Closeout : public CloseoutRun, public ::testing::WithParamInterface<Case> {};

TEST_P(Closeout, RemovesWhatQualifies) {
    const Case& c = GetParam();
    EXPECT_EQ(run(c.keys), c.message) << hl::screen_text();
    // The removals are durable when the box shows: nothing is left unflushed.
    EXPECT_FALSE(data::unflushed_mark_present());
    close_files();
    EXPECT_EQ(codes_on_file(), c.kept);
    EXPECT_EQ(fs::exists(dir / "JOBS.BAK"), c.backup);
    if (c.backup) {
        EXPECT_EQ(test_support::read_file(dir / "JOBS.BAK"), jobs_before);
    }
    EXPECT_EQ(fs::exists(dir / "lpt2.prn"), c.listed);
    EXPECT_FALSE(fs::exists(dir / "lpt1.prn"));
    // The history keeps what the removed jobs posted: the check passes and
    // names the months the remaining lines no longer give.
    EXPECT_EQ(test_support::read_file(dir / "YTD.KTB").substr(kHeaderSize),
              history_before.substr(kHeaderSize));
    const tools::CheckResult checked = tools::check_data_dir();
    EXPECT_TRUE(checked.problems.empty()) << checked.problems.front();
    EXPECT_EQ(checked.notes.empty(), c.kept == kAll);

    // A rebuild makes the history from the lines on file: those months are gone.
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::rebuild_job_files({.mode = data::RebuildMode::kPack}).status, Status::kOk);
    ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    EXPECT_EQ(codes_on_file(), c.kept);
    if (c.backup) {
        EXPECT_EQ(test_support::read_file(dir / "JOBS.BAK"), jobs_before) << "the rebuild keeps JOBS.BAK";
    }
    const tools::CheckResult rebuilt = tools::check_data_dir();
    EXPECT_TRUE(rebuilt.problems.empty()) << rebuilt.problems.front();
    EXPECT_TRUE(rebuilt.notes.empty()) << rebuilt.notes.front();
}

// The case name becomes part of the test name, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Closeout, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// JOBS.BAK is the only copy of the jobs a close-out removed: a later
// close-out replaces it only when it removes jobs itself, and no rebuild
// replaces it.
class CloseoutBackup : public CloseoutRun {};

TEST_F(CloseoutBackup, ASecondCloseOutReplacesJobsBakOnlyWhenItRemovesJobs) {
    struct Second {
        const char* name;
        std::vector<int> keys;
        std::string message;
        bool first_copy_kept;  // else JOBS.BAK holds the jobs after the first
    } cases[] = {
        {"nothing to remove", keys({typed("1985"), {platform::kF1}}),
         "There were no records found for 1985 to delete.", true},
        {"pending jobs removed", keys({{platform::kDown}, typed("N"), {platform::kF1}}),
         "1 records consisting of 1 jobs have been deleted.", false},
    };
    for (const Second& c : cases) {
        SCOPED_TRACE(c.name);
        close_files();
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        test_support::add_lines(kLines);
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        ASSERT_EQ(data::open_job_files().status, Status::kOk);
        ASSERT_EQ(run({platform::kF1}), "2 records consisting of 1 jobs have been deleted.");
        const std::string after_first = test_support::read_file(dir / "Jobs.KTB");
        EXPECT_EQ(run(c.keys), c.message) << hl::screen_text();
        EXPECT_EQ(test_support::read_file(dir / "JOBS.BAK"), c.first_copy_kept ? jobs_before : after_first);
        EXPECT_FALSE(fs::exists(dir / "JOBS.NEW")) << "the new copy is not left beside it";
    }
}

TEST_F(CloseoutBackup, RebuildIndicesAfterACloseOutLeavesJobsBakAsItWas) {
    ASSERT_EQ(run({platform::kF1}), "2 records consisting of 1 jobs have been deleted.");
    const std::string closed_out = test_support::read_file(dir / "Jobs.KTB");
    ASSERT_EQ(test_support::read_file(dir / "JOBS.BAK"), jobs_before);
    shell::dispatch(1, 7);  // File / Rebuild indices
    EXPECT_EQ(test_support::read_file(dir / "JOBS.BAK"), jobs_before);
    EXPECT_FALSE(fs::exists(dir / "Jobs.bak")) << "no second spelling beside JOBS.BAK";
    EXPECT_EQ(test_support::read_file(dir / data::kRecoveryBackupName), closed_out)
        << "the rebuild's copy goes under its own name";
    close_files();
    EXPECT_EQ(test_support::check_findings(), "");
    // And the recovery a start runs after an unclean stop.
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::rebuild_job_files({.mode = data::RebuildMode::kRecover}).status, Status::kOk);
    ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    EXPECT_EQ(test_support::read_file(dir / "JOBS.BAK"), jobs_before);
}

class CloseoutList : public CloseoutRun {};

TEST_F(CloseoutList, TheListHasItsHeadingItsLinesAndAFormFeed) {
    run(keys({{platform::kDown}, typed("N"), {platform::kF1}}));
    close_files();
    const std::string heading = "Year-end Close-out -- List of deleted jobs";
    // The heading is padded to 71 characters and the date follows. Amounts are right-aligned in 18
    // characters, and the undated continuation line prints its date as zeros. All three removed
    // lines appear, in code order.
    const std::string expected =
        heading + std::string(71 - heading.size(), ' ') + "08-15-1994\r\n\r\n" + "W900010  Job W900010" +
        std::string(28, ' ') + "         $1,000.00    1/15/1990\r\n" + "W900011  Job W900011" +
        std::string(28, ' ') + "             $0.00    0/ 0/   0\r\n" + "W910020  Job W910020" +
        std::string(28, ' ') + "         $2,500.50    3/ 2/1991\r\n\f";
    EXPECT_EQ(test_support::read_file(dir / "lpt2.prn"), expected);
}

// A description holding a terminal's and a printer's commands (from a
// restored or damaged file) is listed with them shown, not sent.
TEST_F(CloseoutList, ControlBytesOfADescriptionAreNotSentToThePrinter) {
    data::JobRecord old_line;
    ASSERT_EQ(data::read_line("W900010", old_line), Status::kOk);
    data::JobRecord new_line = old_line;
    new_line.description = data::padded_text(
        "Job\x1b[2J\x07\x1b"
        "E W900010",
        data::kDescriptionSize);
    ASSERT_EQ(data::change_line(old_line, new_line), Status::kOk);
    run(keys({{platform::kDown}, typed("N"), {platform::kF1}}));
    close_files();
    const std::string list = test_support::read_file(dir / "lpt2.prn");
    EXPECT_NE(list.find("W900010  Job?[2J??E W900010"), std::string::npos) << list;
    EXPECT_EQ(list.find('\x07'), std::string::npos);
}

Status every_change_fails() { return Status::kShortTransfer; }

TEST_F(CloseoutList, ABackupThatCannotBeMadeRemovesNothing) {
    // Set only now, so that SetUp could write the files normally.
    os::set_change_hook(every_change_fails);
    const std::string message = run({platform::kF1});
    // Taken off before close_files, which may need to write, and because TearDown does not clear
    // it for later tests.
    os::set_change_hook(nullptr);
    EXPECT_EQ(message, "JOBS.BAK could not be made (error -2, the disk is full), so no job was removed.")
        << hl::screen_text();
    close_files();
    EXPECT_EQ(codes_on_file(), kAll);
    EXPECT_FALSE(fs::exists(dir / "JOBS.BAK"));
    EXPECT_EQ(test_support::check_findings(), "");
}

TEST_F(CloseoutList, APrinterPortThatCannotBeOpenedRemovesNothing) {
    // Replaces the file mapping from SetUp. No JOBS.BAK may appear, so the port has to be opened
    // before the backup is made.
    data::settings().lpt[1] = {.kind = os::PrinterKind::kNone};
    EXPECT_NE(run({platform::kF1}).find("No printer is set up for this port."), std::string::npos)
        << hl::screen_text();
    close_files();
    EXPECT_EQ(codes_on_file(), kAll);
    EXPECT_FALSE(fs::exists(dir / "JOBS.BAK"));
    EXPECT_EQ(test_support::check_findings(), "");
}

}  // namespace
