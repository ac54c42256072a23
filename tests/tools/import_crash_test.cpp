// lwtool import killed at every change it makes to a file, one run per
// change: after each kill and the recovery of the next start, the job book
// is as it was or holds every imported line, and lwtool check passes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/unflushed_marker.h"
#include "keyfile/manager_state.h"
#include "support/crash_run.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/import_command.h"
#include "tools/sample.h"

namespace {

TEST(ImportCrash, KilledAtEveryChangeTheJobBookIsAsBeforeOrHasEveryRow) {
    keyfile::set_node_cache(false);  // the same files, and quicker short runs
    test_support::TempDir sample, files, done;
    {
        test_support::ChangeDir cd(sample.path());
        std::string error;
        ASSERT_TRUE(tools::write_sample({.lines = 60, .last_year = 1996, .seed = 5}, error)) << error;
    }
    const std::string csv = (files / "new.csv").string();
    test_support::write_file(csv,
                             "job number,line,description,status,bid amount,bid date\r\n"
                             "Z96001,0,New kitchen,P,1200.50,1996-05-02\r\n"
                             "Z96001,1,Its cabinets,P,300,\r\n"
                             "Z96002,0,New garage,Y,\"9,000\",5/3/1996\r\n"
                             "Z96003,0,Logged,L,,\r\n"
                             "W91001,1,A line of a job on file,,,\r\n");
    const auto body = [&csv] {
        std::ostringstream out, err;
        return tools::run_import_command({"jobs", ".", csv}, out, err) == 0;
    };
    test_support::copy_dir_contents(sample.path(), done.path());
    std::map<std::string, std::string> before, after;
    {
        test_support::ChangeDir cd(done.path());
        before = test_support::lines_on_file();
        ASSERT_TRUE(body());
        after = test_support::lines_on_file();
    }
    ASSERT_EQ(after.size(), before.size() + 5);
    test_support::TempDir work;
    test_support::ChangeDir cd(work.path());
    test_support::copy_dir_contents(sample.path(), work.path());
    const std::int64_t changes = test_support::count_changes(body);
    ASSERT_GT(changes, 0);
    RecordProperty("changes", static_cast<int>(changes));
    std::int64_t as_before = 0;
    test_support::kill_at_every_change(sample.path(), changes, body, [&] {
        const auto lines = test_support::lines_on_file();
        ASSERT_TRUE(lines == before || lines == after) << lines.size() << " lines on file";
        if (lines == before) ++as_before;
        ASSERT_EQ(test_support::check_findings(), "");
    });
    // Kills early in the run leave the old book, late ones the new.
    EXPECT_GT(as_before, 0);
    EXPECT_LT(as_before, changes);
    keyfile::reset_index_manager();
    data::reset_unflushed_mark();
}

}  // namespace
