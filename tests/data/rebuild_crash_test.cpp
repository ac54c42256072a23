// The rebuild killed at every change it makes to a file, one run per change:
// after each kill the next start (which rebuilds again) brings back every
// live line with consistent indexes, none lost and none duplicated.
#include <gtest/gtest.h>

#include "data/job_files.h"
#include "data/rebuild.h"
#include "data/unflushed_marker.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"
#include "support/crash_run.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/sample.h"

using base::Status;

namespace {

TEST(RebuildCrash, KilledAtEveryChangeTheNextStartBringsBackEveryLine) {
    // Without the clean-node caches (the files are the same byte for byte),
    // each of the many short runs costs less to start.
    keyfile::set_node_cache(false);
    test_support::TempDir sample;
    {
        test_support::ChangeDir cd(sample.path());
        std::string error;
        ASSERT_TRUE(tools::write_sample({.lines = 100, .last_year = 1996, .seed = 9}, error)) << error;
        // Some freed records for the rebuild to leave out.
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        ASSERT_EQ(data::open_job_files().status, Status::kOk);
        for (const char* job : {"W91002", "W92004"}) ASSERT_EQ(data::delete_job(job), Status::kOk);
        ASSERT_EQ(data::close_job_files(), Status::kOk);
        ASSERT_EQ(keyfile::end_index_manager(), Status::kOk);
    }
    test_support::TempDir work;
    test_support::ChangeDir cd(work.path());
    test_support::copy_dir_contents(sample.path(), work.path());
    const auto lines = test_support::lines_on_file();
    const auto body = [] {
        if (keyfile::start_index_manager(3, 2) != Status::kOk) return false;
        return data::rebuild_job_files({.mode = data::RebuildMode::kPack}).status == Status::kOk;
    };
    const std::int64_t changes = test_support::count_changes(body);
    ASSERT_GT(changes, 0);
    RecordProperty("changes", static_cast<int>(changes));
    test_support::kill_at_every_change(sample.path(), changes, body, [&lines] {
        ASSERT_EQ(test_support::lines_on_file(), lines);
        ASSERT_EQ(test_support::check_findings(), "");
    });
    keyfile::reset_index_manager();
    data::reset_unflushed_mark();
}

}  // namespace
