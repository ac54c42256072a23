// A save killed at every change it makes to a file, one run per change, on a
// directory of a few thousand lines: after each kill the next start
// recovers, every line acknowledged before is on file unchanged, none is
// duplicated, the history equals the lines and the check passes; the line
// being saved is either fully there or fully absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/rebuild.h"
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

// The save as the job screens make it, in the child: the files opened, the
// save, and the process ends without closing (as if killed just after).
bool save_in_child(const std::function<Status(jobs::JobFiles&)>& save) {
    if (keyfile::start_index_manager(3, 2) != Status::kOk) return false;
    if (data::open_job_files().status != Status::kOk) return false;
    jobs::JobFiles files = jobs::disk_job_files();
    return save(files) == Status::kOk;
}

data::JobRecord record_of(const std::string& bytes) { return data::decode_job(bytes); }

class SaveCrash : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sample_dir = std::make_unique<test_support::TempDir>();
        test_support::ChangeDir cd(sample_dir->path());
        std::string error;
        ASSERT_TRUE(tools::write_sample({.lines = 3000, .last_year = 1996, .seed = 21}, error)) << error;
        sample_lines = test_support::lines_on_file();
    }
    static void TearDownTestSuite() { sample_dir.reset(); }
    void TearDown() override {
        keyfile::reset_index_manager();
        data::reset_unflushed_mark();
    }

    // A job of three lines or more whose line 0 is pending with a date.
    static std::string job_to_work_on() {
        for (const auto& [code, bytes] : sample_lines) {
            const data::JobRecord r = record_of(bytes);
            if (code[6] == '0' && r.status == 'P' && r.month > 0 && r.month < 12 &&
                sample_lines.count(code.substr(0, 6) + "2") == 1)
                return code.substr(0, 6);
        }
        return "";
    }

    // Kills the save at each of its changes in turn and checks what the next
    // start finds; the line or job saved is as before or as after.
    void kill_at_every_change(const std::function<Status(jobs::JobFiles&)>& save) {
        test_support::ChangeDir cd(work.path());
        test_support::copy_dir_contents(sample_dir->path(), work.path());
        const auto body = [&save] { return save_in_child(save); };
        const std::int64_t changes = test_support::count_changes(body);
        ASSERT_GT(changes, 0);
        // Saved in full and left running: every header is on disk, nothing
        // to recover, and the save is there.
        ASSERT_FALSE(data::ended_uncleanly(data::inspect_data_dir()));
        ASSERT_EQ(test_support::recover_as_start_up(), "");
        const Lines after = test_support::lines_on_file();
        EXPECT_NE(after, sample_lines);
        EXPECT_EQ(test_support::check_findings(), "");
        test_support::kill_at_every_change(sample_dir->path(), changes, body, [&after] {
            const Lines now = test_support::lines_on_file();
            EXPECT_TRUE(now == sample_lines || now == after)
                << now.size() << " lines, " << sample_lines.size() << " before and " << after.size()
                << " after";
            ASSERT_EQ(test_support::check_findings(), "");
        });
    }

    static inline std::unique_ptr<test_support::TempDir> sample_dir;
    static inline Lines sample_lines;
    test_support::TempDir work;
};

TEST_F(SaveCrash, AddingALine) {
    kill_at_every_change([](jobs::JobFiles& f) {
        data::JobRecord r;
        r.code = "Z960010";
        r.description = data::padded_text("Parking deck", data::kDescriptionSize);
        r.status = 'Y';
        r.bid = base::Money{25'000'000'000};
        r.month = 4;
        r.day = 2;
        r.year = 1996;
        return f.add_line(r);
    });
}

TEST_F(SaveCrash, ChangingALine) {
    const std::string job = job_to_work_on();
    ASSERT_NE(job, "");
    kill_at_every_change([job](jobs::JobFiles& f) {
        data::JobRecord old;
        if (const Status rc = f.get_eq(job + "0", old); rc != Status::kOk) return rc;
        data::JobRecord now = old;
        now.status = 'Y';
        now.month = static_cast<std::int16_t>(old.month + 1);  // a new month and a new date key
        return f.change_line(old, now);
    });
}

TEST_F(SaveCrash, DeletingAJobOfThreeLinesOrMore) {
    const std::string job = job_to_work_on();
    ASSERT_NE(job, "");
    kill_at_every_change([job](jobs::JobFiles& f) { return f.delete_job(job); });
}

TEST_F(SaveCrash, UpdatingCostsAndEstimates) {
    const std::string job = job_to_work_on();
    ASSERT_NE(job, "");
    kill_at_every_change([job](jobs::JobFiles& f) {
        data::JobRecord r;
        if (const Status rc = f.get_eq(job + "0", r); rc != Status::kOk) return rc;
        const data::JobRecord as_read = r;
        r.billed = base::Money{1'234'500'000};
        r.payments = base::Money{1'000'000'000};
        return f.update_record(as_read, r);
    });
}

}  // namespace
