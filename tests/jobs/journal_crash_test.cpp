// Two saves and the close that follows, through the redo journal, killed at
// every change they make (each write to the journal, its fdatasync, each
// write to the files, the checkpoint's syncs and its head), one run per
// change: the next start's replay leaves the directory clean with no rebuild,
// every save acknowledged before the kill is there exactly, the one under way
// is wholly there or wholly absent, and the check passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/unflushed_marker.h"
#include "jobs/disk_job_files.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"
#include "support/crash_run.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/sample.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
using Lines = std::map<std::string, std::string>;

data::JobRecord new_line() {
    data::JobRecord r;
    r.code = "Z960010";
    r.description = data::padded_text("Parking deck", data::kDescriptionSize);
    r.status = 'Y';
    r.bid = base::Money{25'000'000'000};
    r.month = 4;
    r.day = 2;
    r.year = 1996;
    return r;
}

// The first line 0 with a date, moved a month on and its status changed.
Status change_a_line(jobs::JobFiles& f) {
    data::JobRecord old;
    for (Status rc = f.get_first(old); rc == Status::kOk; rc = f.get_next(old)) {
        if (old.code[6] != '0' || old.month < 1 || old.month > 11 || old.code[0] == 'Z') continue;
        data::JobRecord now = old;
        now.status = 'Y';
        now.month = static_cast<std::int16_t>(old.month + 1);
        return f.change_line(old, now);
    }
    return Status::kNotFound;
}

// The saves as the job screens make them, then the files closed as at the
// program's end; how many saves get this far is the test's to count.
bool saves_and_close(int saves) {
    if (keyfile::start_index_manager(3, 2) != Status::kOk) return false;
    if (data::open_job_files().status != Status::kOk) return false;
    jobs::JobFiles files = jobs::disk_job_files();
    if (saves >= 1 && files.add_line(new_line()) != Status::kOk) return false;
    if (saves >= 2 && change_a_line(files) != Status::kOk) return false;
    if (saves >= 3 && data::close_job_files() != Status::kOk) return false;
    return true;
}

class JournalCrash : public ::testing::Test {
protected:
    void TearDown() override {
        keyfile::reset_index_manager();
        data::reset_unflushed_mark();
    }
    test_support::TempDir sample_dir;
    test_support::TempDir work;
};

TEST_F(JournalCrash, EveryAcknowledgedSaveIsThereAndNoneInPart) {
    {
        test_support::ChangeDir cd(sample_dir.path());
        std::string error;
        ASSERT_TRUE(tools::write_sample({.lines = 400, .last_year = 1996, .seed = 5}, error)) << error;
    }
    test_support::ChangeDir cd(work.path());
    // The lines after none, one and both saves, and the changes each step ends at.
    std::vector<Lines> states;
    std::vector<std::int64_t> ends;
    for (int saves = 0; saves <= 3; ++saves) {
        fs::remove(work.path() / data::kJournalName);
        test_support::copy_dir_contents(sample_dir.path(), work.path());
        ends.push_back(test_support::count_changes([saves] { return saves_and_close(saves); }));
        ASSERT_GT(ends.back(), 0);
        const data::DataDirState s = data::inspect_data_dir();
        ASSERT_FALSE(data::ended_uncleanly(s));
        if (saves < 3) states.push_back(test_support::lines_on_file());
    }
    ASSERT_NE(states[0], states[1]);
    ASSERT_NE(states[1], states[2]);
    for (std::int64_t n = 1; n <= ends[3]; ++n) {
        SCOPED_TRACE("killed before change " + std::to_string(n) + " of " + std::to_string(ends[3]));
        fs::remove(work.path() / data::kJournalName);
        test_support::copy_dir_contents(sample_dir.path(), work.path());
        ASSERT_EQ(test_support::run_killed_at(n, [] { return saves_and_close(3); }),
                  test_support::CrashOutcome::kKilled);
        // The replay alone mends the stop: nothing is left for the recovery.
        const data::DataDirState s = data::inspect_data_dir();
        ASSERT_FALSE(data::ended_uncleanly(s));
        ASSERT_EQ(data::first_damaged(s), nullptr);
        const Lines now = test_support::lines_on_file();
        // Saves acknowledged: those whose steps ended before the kill.
        const int acknowledged = n > ends[2] ? 2 : n > ends[1] ? 1 : 0;
        const int under_way = std::min(acknowledged + 1, 2);
        EXPECT_TRUE(now == states[static_cast<std::size_t>(acknowledged)] ||
                    now == states[static_cast<std::size_t>(under_way)])
            << now.size() << " lines, " << acknowledged << " saves acknowledged";
        ASSERT_EQ(test_support::check_findings(), "");
    }
}

}  // namespace
