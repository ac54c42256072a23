// File / Restore data on the headless screen: a round trip through every
// method, the archiver's argument vector, the ways out that restore nothing,
// the question when a copy does not arrive, and the menu command that opens
// the files again and rebuilds a missing index.
#include "maint/restore_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/job_file_handles.h"
#include "data/job_files.h"
#include "keyfile/file_manager.h"
#include "maint/backup_screen.h"
#include "maint/maint_commands.h"
#include "maint/rebuild_screen.h"
#include "os/file_services.h"
#include "shell/dispatch.h"
#include "shell/job_files_steps.h"
#include "shell/startup_steps.h"
#include "support/job_dir.h"
#include "support/logged_program.h"
#include "support/run_command.h"
#include "transfer_fixture.h"

namespace {

using namespace transfer_test;
using base::Status;
using Argv = std::vector<std::string>;

constexpr int kDataFiles = 6;  // the job and history files of a sample

class RestoreScreen : public TransferTest {
protected:
    // Backs the data files up onto A: by the method.
    static void back_up(std::int16_t method) {
        hl::push_key(platform::kEnter);  // A:\ .
        close_notice_at_end();
        ASSERT_EQ(run([&] { return maint::back_up(method); }), TransferResult::kFinished);
    }
    // Tags the first count files of the list, then ends the list.
    static void tag(int count) {
        for (int i = 0; i < count; ++i) hl::push_keys(" ");
        hl::push_key(platform::kEnter);
    }
    static TransferResult restore(std::int16_t method, const maint::TransferOptions& options = {}) {
        return run([&] { return maint::restore_backup(method, options); });
    }
};

TEST_F(RestoreScreen, EveryMethodBringsTheDataBackByteForByte) {
    struct Case {
        std::int16_t method;
        const char* name;
        int tagged;  // the copied files, or the one archive
    } cases[] = {{1, "DOS Copy", kDataFiles}, {2, "ARJ", 1}, {3, "LHARC", 1}, {4, "PKZIP", 1}};
    write_sample(300);
    const auto original = entries_of(data);
    ASSERT_EQ(original.size(), static_cast<std::size_t>(kDataFiles));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(floppy);
        fs::create_directories(floppy);
        hl::reset();
        back_up(c.method);
        // The damage: a file overwritten, one lost, one now spelt in small letters.
        test_support::write_file(data / "Jobs.KTB", "garbage");
        fs::remove(data / "JobNdx.KTB");
        fs::rename(data / "YTD.KTB", data / "ytd.ktb");
        test_support::write_file(data / "ytd.ktb", "more garbage");

        hl::reset();
        tag(c.tagged);
        hl::push_key(platform::kEnter);  // the finished notice
        EXPECT_EQ(restore(c.method), TransferResult::kFinished);
        EXPECT_TRUE(was_shown("Restore Finished"));
        EXPECT_EQ(was_shown("Check the screen for"), c.method != 1);
        EXPECT_TRUE(was_shown(std::string("·") + c.name + " │")) << "the method, ending in column 73";
        // The restored YTD.KTB took the place of ytd.ktb: no second spelling,
        // and no scratch directory left.
        auto expected = original;
        expected["ytd.ktb"] = expected.at("YTD.KTB");
        expected.erase("YTD.KTB");
        EXPECT_EQ(entries_of(data), expected);
        EXPECT_EQ(test_support::check_findings(), "");
        fs::rename(data / "ytd.ktb", data / "YTD.KTB");
    }
}

TEST_F(RestoreScreen, ArjIsGivenTheTaggedArchiveAndExtractsIntoTheDataDirectory) {
    test_support::write_file(root / "Jobs.KTB", "the backed-up job lines");
    const test_support::CommandRun made = test_support::run_command(
        "cd " + test_support::shell_quote(root.str()) + " && arj a " +
        test_support::shell_quote((floppy / "BACKUP.ARJ").string()) + " Jobs.KTB -y </dev/null");
    ASSERT_EQ(made.status, 0) << made.output;
    test_support::write_file(data / "JOBS.KTB", "older job lines");
    test_support::LoggedProgram arj("arj");
    tag(1);
    hl::push_key(platform::kEnter);
    EXPECT_EQ(restore(2), TransferResult::kFinished);
    // DOS: ARJ e A:BACKUP.ARJ   -r -i1
    EXPECT_EQ(arj.runs(), (std::vector<Argv>{{"e", (floppy / "BACKUP.ARJ").string(), "-i1", "-y", "-v"}}));
    EXPECT_EQ(entries_of(data),
              (std::map<std::string, std::string>{{"JOBS.KTB", "the backed-up job lines"}}));
    EXPECT_TRUE(was_shown("Extracting")) << "arj's own lines are shown";
}

TEST_F(RestoreScreen, AnArchiverThatFailsRestoresNothingAndSaysSo) {
    test_support::write_file(floppy / "BACKUP.ZIP", "not a zip archive");
    test_support::write_file(data / "Jobs.KTB", "good job lines");
    const auto before = entries_of(data);
    tag(1);
    std::int16_t method = 4;
    EXPECT_THROW(maint::restore_backup(method), hl::ScriptExhausted);
    EXPECT_TRUE(shows("Restore Failed")) << hl::screen_text();
    EXPECT_TRUE(shows("BACKUP.ZIP: unzip ended with exit code 9. Nothing was restored."));
    EXPECT_EQ(entries_of(data), before);
}

TEST_F(RestoreScreen, LeavingBeforeAFileIsTaggedRestoresNothing) {
    struct Case {
        const char* way;
        bool two_floppies;
        bool floppy_missing;
        std::vector<int> keys;
        const char* seen;
    } cases[] = {
        {"Esc in the drive choice", true, false, {platform::kEsc}, "Which disk drive?"},
        {"Esc in the file list", false, false, {platform::kEsc, platform::kEnter}, "Nothing chosen."},
        {"Stop at the drive check", false, true, {'S'}, "Floppy disk not ready."},
    };
    write_sample(20);
    back_up(1);
    test_support::write_file(data / "Jobs.KTB", "changed since");
    const auto before = entries_of(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        hl::reset();
        os::reset_drive_table();
        map_floppy('A', c.floppy_missing ? root / "unplugged" : floppy);
        if (c.two_floppies) map_floppy('B', floppy);
        for (int key : c.keys) hl::push_key(key);
        const test_support::FixedDiskSpace disk(kDisk360, kDisk360);  // a missing floppy stays not ready
        EXPECT_EQ(restore(1), TransferResult::kCancelled);
        EXPECT_TRUE(was_shown(c.seen));
        EXPECT_EQ(entries_of(data), before);
        if (!c.two_floppies && !c.floppy_missing) {
            EXPECT_TRUE(was_shown("A: is a 354k disk"));
            EXPECT_TRUE(was_shown("Highlight file(s) & press the"));
        }
    }
}

// The scratch directory and its two parts are made before anything is copied.
constexpr int kScratchChanges = 3;
int g_changes_to_pass = 0;
int g_changes_to_fail = 0;

Status fail_the_first_copy() {
    if (g_changes_to_pass > 0) {
        --g_changes_to_pass;
        return Status::kOk;
    }
    if (g_changes_to_fail == 0) return Status::kOk;
    --g_changes_to_fail;
    return Status::kShortTransfer;
}

// A copy that does not arrive (its writes fail) asks; the good file stays.
TEST_F(RestoreScreen, ACopyThatDoesNotArriveAsksAndKeepsTheGoodFile) {
    struct Case {
        char answer;
        TransferResult result;
        bool restored;
    } cases[] = {{'N', TransferResult::kCancelled, false}, {'Y', TransferResult::kFinished, true}};
    test_support::write_file(floppy / "A.KTB", "backed-up A");
    test_support::write_file(floppy / "B.KTB", "backed-up B");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        hl::reset();
        test_support::write_file(data / "A.KTB", "good A");
        test_support::write_file(data / "B.KTB", "good B");
        tag(2);
        hl::push_keys(std::string(1, c.answer));
        hl::push_key(platform::kEnter);
        g_changes_to_pass = kScratchChanges;
        g_changes_to_fail = 1;
        os::set_change_hook(fail_the_first_copy);
        const TransferResult result = restore(1);
        os::set_change_hook(nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(was_shown("The hard disk seems to be out of room"));
        EXPECT_TRUE(was_shown("file A.KTB was not"));
        EXPECT_EQ(
            entries_of(data),
            (c.restored
                 ? std::map<std::string, std::string>{{"A.KTB", "backed-up A"}, {"B.KTB", "backed-up B"}}
                 : std::map<std::string, std::string>{{"A.KTB", "good A"}, {"B.KTB", "good B"}}));
    }
}

// The menu command closes the files, restores, and opens them as start-up
// does: an index the back-up did not hold is made and rebuilt.
TEST_F(RestoreScreen, TheMenuCommandReopensTheFilesAndRebuildsAMissingIndex) {
    write_sample(200);
    back_up(1);
    fs::remove(floppy / "JobNdx.KTB");

    shell::data_steps() = shell::job_data_steps();
    shell::data_steps().rebuild_job_files = maint::rebuild_on_screen;
    shell::command_table() = maint::menu_commands();
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::open_job_files().status, Status::kOk);
    fs::remove(data / "JobNdx.KTB");  // gone while open: the restore brings none back

    hl::reset();
    tag(kDataFiles - 1);
    hl::push_key(platform::kEnter);  // Restore Finished
    hl::push_key(platform::kEnter);  // the note that JobNdx.KTB was made
    shell::dispatch(1, 2);           // File / Restore data
    EXPECT_TRUE(was_shown("Restore Finished"));
    EXPECT_TRUE(was_shown("JobNdx.KTB"));
    EXPECT_EQ(data::record_counts.lines, 200) << "the files are open again";
    ASSERT_EQ(data::close_job_files(), Status::kOk);
    ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    EXPECT_TRUE(fs::exists(data / "JobNdx.KTB"));
    EXPECT_EQ(test_support::check_findings(), "");
    shell::reset_command_table();
    shell::reset_data_steps();
}

}  // namespace
