// File / Year-end Close-out killed at every change it makes to a file, one
// run per change, on a directory of a few dozen jobs: after each kill the
// next start recovers, each job is on file with every line unchanged or is
// gone with every line (and only a job the close-out removes is gone), no
// line is duplicated, JOBS.BAK still holds the jobs as they were once the
// removal began, and the check passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "data/config.h"
#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "data/settings.h"
#include "data/unflushed_marker.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"
#include "maint/maint_commands.h"
#include "os/printer_port.h"
#include "shell/dispatch.h"
#include "support/crash_run.h"
#include "support/job_dir.h"
#include "support/temp_dir.h"
#include "tools/sample.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using Lines = std::map<std::string, std::string>;
using Jobs = std::map<std::string, Lines>;  // job number -> its lines

// The close-out as the File menu runs it, in the child: the files opened,
// F1 on the dialog as proposed (the year three before 1995, pending jobs
// kept, the removed jobs listed to a file), and the process ends at the
// final box without closing (as if killed just after).
bool close_out_in_child(const fs::path& list_file) {
    hl::reset();
    platform::fill_colour_table(platform::colour_table);
    data::reset_config();
    data::reset_settings();
    hl::set_date(3, 1, 1995);
    data::program_config.port = 2;
    data::settings().lpt[1] = {.kind = os::PrinterKind::kFile, .target = list_file.string()};
    if (keyfile::start_index_manager(3, 2) != Status::kOk) return false;
    if (data::open_job_files().status != Status::kOk) return false;
    shell::command_table() = maint::menu_commands();
    hl::push_key(platform::kF1);
    try {
        shell::dispatch(1, 5);  // File / Year-end Close-out
    } catch (const hl::ScriptExhausted&) {
        return hl::screen_text().find("been deleted.") != std::string::npos;
    }
    return false;
}

Jobs by_job(const Lines& lines) {
    Jobs jobs;
    for (const auto& [code, bytes] : lines) jobs[code.substr(0, 6)][code] = bytes;
    return jobs;
}

class CloseoutCrash : public ::testing::Test {
protected:
    void SetUp() override {
        keyfile::set_node_cache(false);  // the same files, and cheaper short runs
        {
            test_support::ChangeDir cd(sample.path());
            std::string error;
            ASSERT_TRUE(tools::write_sample({.lines = 60, .last_year = 1996, .seed = 5}, error)) << error;
            before = test_support::lines_on_file();
        }
    }
    void TearDown() override {
        shell::reset_command_table();
        keyfile::reset_index_manager();
        data::reset_unflushed_mark();
        data::reset_settings();
        data::reset_config();
        keyfile::set_node_cache(true);
    }

    // Each job of before as it was, or gone when the close-out removes it;
    // no other line.
    void expect_whole_jobs(const std::set<std::string>& removable) const {
        const Jobs was = by_job(before);
        const Jobs now = by_job(test_support::lines_on_file());
        for (const auto& [job, lines] : now) {
            EXPECT_TRUE(was.count(job) == 1 && was.at(job) == lines)
                << job << ": " << lines.size() << " lines";
        }
        for (const auto& [job, lines] : was) {
            if (now.count(job) == 0) {
                EXPECT_EQ(removable.count(job), 1u) << job << " is gone";
            }
        }
    }

    test_support::TempDir sample;
    test_support::TempDir work;
    test_support::TempDir printer;
    Lines before;
};

TEST_F(CloseoutCrash, KilledAtEveryChangeEachJobIsWhollyThereOrWhollyGone) {
    test_support::ChangeDir cd(work.path());
    test_support::copy_dir_contents(sample.path(), work.path());
    const fs::path list_file = printer.path() / "lpt2.prn";
    const auto body = [&list_file] { return close_out_in_child(list_file); };
    const std::int64_t changes = test_support::count_changes(body);
    ASSERT_GT(changes, 0);
    RecordProperty("changes", static_cast<int>(changes));
    // Run in full and left at its box: every header is on disk, nothing to
    // recover, and some jobs are gone.
    ASSERT_FALSE(data::ended_uncleanly(data::inspect_data_dir()));
    ASSERT_EQ(test_support::recover_as_start_up(), "");
    std::set<std::string> removed;
    const Jobs after = by_job(test_support::lines_on_file());
    for (const auto& [job, lines] : by_job(before)) {
        if (after.count(job) == 0) removed.insert(job);
    }
    ASSERT_FALSE(removed.empty());
    ASSERT_LT(removed.size(), by_job(before).size());
    expect_whole_jobs(removed);
    EXPECT_EQ(test_support::check_findings(), "");

    const std::string jobs_before = test_support::read_file(sample.path() / "Jobs.KTB");
    test_support::kill_at_every_change(sample.path(), changes, body, [&] {
        expect_whole_jobs(removed);
        EXPECT_EQ(test_support::check_findings(), "");
        // Once a job is gone, the recovery has kept JOBS.BAK as the close-out made it.
        if (by_job(test_support::lines_on_file()).size() < by_job(before).size()) {
            EXPECT_EQ(test_support::read_file("JOBS.BAK"), jobs_before);
        }
    });
}

}  // namespace
