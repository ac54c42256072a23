// File / Rebuild indices on the headless screen: the files closed, packed,
// rebuilt and opened again; a rebuild that cannot write temp.KTB says so and
// leaves the files open and as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/job_file_handles.h"
#include "data/job_files.h"
#include "data/unflushed_marker.h"
#include "keyfile/file_access.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"
#include "maint/maint_commands.h"
#include "maint/rebuild_screen.h"
#include "shell/dispatch.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/sample.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;

// Each test starts with a sample of 200 lines, one job deleted, the files open and all changes
// flushed. dir is declared before cd because members are built in that order and cd needs its
// path; the relative file names then fall in the temporary directory.
class RebuildScreen : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};
    void SetUp() override {
        hl::reset();
        platform::fill_colour_table(platform::colour_table);
        std::string error;
        ASSERT_TRUE(tools::write_sample({.lines = 200, .last_year = 1996, .seed = 2}, error)) << error;
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        ASSERT_EQ(data::open_job_files().status, Status::kOk);
        // The deleted job gives the rebuild something to pack. The flush after it puts the change
        // on disk, where the tests read Jobs.KTB directly.
        ASSERT_EQ(data::delete_job("W91001"), Status::kOk);
        ASSERT_EQ(data::flush_job_files(), Status::kOk);
    }
    void TearDown() override {
        keyfile::reset_index_manager();
        data::reset_unflushed_mark();
    }
    // Counts through the open files, so a good status also shows that they are open. It uses
    // EXPECT, since a fatal ASSERT cannot stand in a function that returns a value.
    static std::int32_t lines_open() {
        std::int32_t jobs = 0, lines = 0;
        EXPECT_EQ(data::count_jobs_and_lines(jobs, lines), Status::kOk);
        return lines;
    }
};

TEST_F(RebuildScreen, TheFileMenuItemPacksAndReopens) {
    shell::command_table() = maint::menu_commands();
    const std::int32_t lines = lines_open();
    shell::dispatch(1, 7);  // File / Rebuild indices
    EXPECT_EQ(lines_open(), lines) << "the files are open again";
    // The size leaves room for the counted lines only: 150 lines would give 32 + 109 * 150 =
    // 16,382 bytes. A record kept from the deleted job would make the file longer.
    EXPECT_EQ(fs::file_size(dir / "Jobs.KTB"), 32 + 109 * static_cast<std::uintmax_t>(lines));
    EXPECT_TRUE(fs::exists(dir / "Jobs.bak"));
    EXPECT_EQ(data::record_counts.lines, lines) << "the counts of the status line";
    ASSERT_EQ(data::close_job_files(), Status::kOk);
    ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    EXPECT_EQ(test_support::check_findings(), "");
    shell::reset_command_table();
}

TEST_F(RebuildScreen, ATempKtbThatCannotBeWrittenIsToldAndChangesNothing) {
    const std::string jobs = test_support::read_file(dir / "Jobs.KTB");
    keyfile::fa_limit_growth(0);
    EXPECT_THROW(maint::run_rebuild_indices(), hl::ScriptExhausted);  // the message waits for its key
    // EXPECT_THROW has caught the exception by now, so the limit is lifted however the command
    // ended, and the shutdown below can write again.
    keyfile::fa_unlimit_growth();
    EXPECT_NE(hl::screen_text().find("The rebuild stopped: temp.KTB could not"), std::string::npos)
        << hl::screen_text();
    // The first 32 bytes are left out of the comparison; from there on the file must match byte
    // for byte.
    EXPECT_EQ(test_support::read_file(dir / "Jobs.KTB").substr(32), jobs.substr(32));
    EXPECT_FALSE(fs::exists(dir / "temp.KTB"));
    // The command stopped in the box, with the files closed by the rebuild.
    ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    EXPECT_EQ(test_support::check_findings(), "");
}

}  // namespace
