/*
 * Damages a generated set of job files in a known way and compares what the consistency check
 * reports with the damage done. Most tests follow one path: the fixture writes sample files into a
 * fresh current directory, a change is made through the open index and data layers, the files are
 * closed, and the check reads them from disk. Expected texts quote keys padded to their index's
 * key length. Other tests cover files that are missing, in use or on a read-only mount, and the
 * sample writer's own refusals.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

#include "data/job_files.h"
#include "data/job_keys.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "os/file_services.h"
#include "support/small_fs.h"
#include "support/temp_dir.h"
#include "tools/check.h"
#include "tools/sample.h"

using base::Status;

namespace {

namespace fs = std::filesystem;

class JobFilesCheck : public ::testing::Test {
protected:
    // The order of these two members matters: cd is built after dir exists and destroyed before
    // it, so the old current directory is back before the temporary one is removed.
    test_support::TempDir dir;
    test_support::ChangeDir cd{dir.path()};

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tools::write_sample({300, 1996, 5}, error)) << error;
    }

    // Runs one change on the open files, as the program would.
    template <typename F>
    void with_files(F change) {
        // The index manager starts before the job files open and ends after they close. A failed
        // ASSERT inside change returns from that lambda only, so the closing calls below still
        // run.
        ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        ASSERT_EQ(data::open_job_files().status, Status::kOk);
        change();
        // The files are checked on disk afterwards; the check itself tells a failed close.
        base::ignore_status(data::close_job_files());
        base::ignore_status(keyfile::end_index_manager());
    }

    std::string first_line0() {
        std::string key;
        std::int32_t record = 0;
        // next_key steps through the index, so this gives the first key only when nothing has read
        // from job_numbers since the files were opened.
        EXPECT_EQ(keyfile::next_key(data::job_file_numbers.job_numbers, key, record), Status::kOk);
        return key;
    }

    static bool mentions(const std::vector<std::string>& findings, const std::string& text) {
        for (const auto& f : findings) {
            if (f.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(JobFilesCheck, SampleDirectoryIsConsistent) {
    const auto findings = tools::check_data_dir().problems;
    // Each finding becomes a failure of its own, so a broken sample shows its whole list.
    for (const auto& f : findings) {
        ADD_FAILURE() << f;
    }
    // Checking twice finds the same: the check changed nothing that matters.
    EXPECT_TRUE(tools::check_data_dir().problems.empty());
}

TEST_F(JobFilesCheck, LostAndStrayKeysAreReported) {
    std::string lost;
    with_files([&] {
        lost = first_line0();
        ASSERT_EQ(keyfile::delete_key(data::job_file_numbers.job_numbers, lost), Status::kOk);
        // Record 1 exists, but no first line has this date key. The key is 15 characters long and
        // the report below shows it with two blanks added, at the index's full length of 17.
        ASSERT_EQ(keyfile::add_key_for_record(data::job_file_numbers.job_dates, "19990101Z990000", 1),
                  Status::kOk);
    });
    const auto findings = tools::check_data_dir().problems;
    EXPECT_EQ(findings.size(), 2u);
    EXPECT_TRUE(mentions(findings, "JobNos.KTB: key \"" + lost + "\" of line record")) << findings[0];
    EXPECT_TRUE(mentions(findings, "JobDate.KTB: key \"19990101Z990000  \" belongs to no first line"));
}

TEST_F(JobFilesCheck, KeysLeadingToAnotherRecordAreReported) {
    with_files([&] {
        // Each added key gives two findings, four in all: it leads to a record holding something
        // else, and it makes the index one key longer than its data file, here 301 keys for 300
        // lines.
        ASSERT_EQ(keyfile::add_key_for_record(data::job_file_numbers.job_codes, "Z990000", 1), Status::kOk);
        ASSERT_EQ(keyfile::add_key_for_record(data::job_file_numbers.history_months, "999 ", 1), Status::kOk);
    });
    const auto findings = tools::check_data_dir().problems;
    EXPECT_EQ(findings.size(), 4u);
    EXPECT_TRUE(mentions(findings, "JobNdx.KTB: key \"Z990000\" leads to record 1, which holds line \""));
    EXPECT_TRUE(mentions(findings, "Jobs.KTB holds 300 lines, JobNdx.KTB has 301 keys"));
    EXPECT_TRUE(mentions(findings, "YTDndx.KTB: key \"999 \" leads to record 1, which holds month \""));
    EXPECT_TRUE(mentions(findings, " months, YTDndx.KTB has "));
}

TEST_F(JobFilesCheck, FirstLineKeysLeadingElsewhereOrMissingAreReported) {
    std::string code, second_code, date_key, second_date_key;
    std::int32_t record = 0, second_record = 0;
    with_files([&] {
        const int numbers = data::job_file_numbers.job_numbers;
        const int dates = data::job_file_numbers.job_dates;
        ASSERT_EQ(keyfile::next_key(numbers, code, record), Status::kOk);
        ASSERT_EQ(keyfile::next_key(numbers, second_code, second_record), Status::kOk);
        data::JobRecord r;
        // The date keys are worked out from the lines while the indexes are still intact, because
        // read_line is given a job number key that the steps below redirect.
        ASSERT_EQ(data::read_line(code, r), Status::kOk);
        date_key = data::job_date_key(r);
        ASSERT_EQ(data::read_line(second_code, r), Status::kOk);
        second_date_key = data::job_date_key(r);
        // Both keys of the first job lead to the second job's line.
        ASSERT_EQ(keyfile::delete_key(numbers, code), Status::kOk);
        ASSERT_EQ(keyfile::add_key_for_record(numbers, code, second_record), Status::kOk);
        ASSERT_EQ(keyfile::delete_key(dates, date_key), Status::kOk);
        ASSERT_EQ(keyfile::add_key_for_record(dates, date_key, second_record), Status::kOk);
        // The second job loses its date key and gets none back, so the check has a missing key to
        // report beside the two that lead elsewhere.
        ASSERT_EQ(keyfile::delete_key(dates, second_date_key), Status::kOk);
    });
    const auto findings = tools::check_data_dir().problems;
    const std::string elsewhere = " leads to record " + std::to_string(second_record) +
                                  ", the line is record " + std::to_string(record);
    const std::vector<std::string> expected = {
        "JobNos.KTB: key \"" + code + "\"" + elsewhere,
        "JobDate.KTB: key \"" + date_key + "\"" + elsewhere,
        "JobDate.KTB: key \"" + second_date_key + "\" of line record " + std::to_string(second_record) +
            " is missing",
    };
    // Compares the whole list, so the order counts too: job numbers first, then dates, with the
    // first job ahead of the second. Any extra finding fails the test.
    EXPECT_EQ(findings, expected);
}

TEST_F(JobFilesCheck, HistoryThatDriftedFromTheLinesIsReported) {
    with_files([&] {
        data::JobRecord r;
        std::string key = first_line0();
        ASSERT_EQ(data::read_line(key, r), Status::kOk);
        // A posting the line never made.
        data::Posting p = data::line_posting(r, data::job_month_key(r));
        p.status = 'Y';
        // Posting a count of 1 under status Y leaves that month with one line more than the job
        // lines account for, while the lines themselves stay as they were.
        p.count = 1;
        ASSERT_EQ(data::post_history(p), Status::kOk);
    });
    const auto findings = tools::check_data_dir().problems;
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("status Y holds"), std::string::npos) << findings[0];

    // Once a close-out has left its JOBS.BAK, a month holding one line more
    // is what a removed job posted: a note, not a problem.
    test_support::write_file(dir / "JOBS.BAK", "jobs as they were");
    // The history is unchanged since the check above. Only the presence of JOBS.BAK moves the same
    // difference from problems to notes, and its made-up content does not get in the way.
    const tools::CheckResult after_closeout = tools::check_data_dir();
    EXPECT_TRUE(after_closeout.problems.empty());
    ASSERT_EQ(after_closeout.notes.size(), 1u);
    EXPECT_NE(after_closeout.notes[0].find("keep what job lines removed by a year-end close-out posted"),
              std::string::npos)
        << after_closeout.notes[0];
}

TEST_F(JobFilesCheck, MissingOrDamagedFilesAreReported) {
    fs::remove(dir / "YTDndx.KTB");
    std::string ndx = test_support::read_file(dir / "JobNos.KTB");
    // Node 1 starts at byte 512, behind a header of 512 bytes. Changing one byte of a key breaks
    // the sort order but leaves the file's length alone.
    ndx[512 + 3 + 12] = 'Z';  // node 1: its first real key now sorts after the next
    test_support::write_file(dir / "JobNos.KTB", ndx);
    auto findings = tools::check_data_dir().problems;
    EXPECT_TRUE(mentions(findings, "YTDndx.KTB: missing"));
    EXPECT_TRUE(mentions(findings, "JobNos.KTB: node 1"));
    // With an index missing or damaged, the check says that it leaves out the comparison and does
    // not list every key as lost.
    EXPECT_TRUE(mentions(findings, "not compared"));
    EXPECT_FALSE(fs::exists(dir / "YTDndx.KTB"));  // the check creates nothing
}

TEST_F(JobFilesCheck, DirectoryInUseIsReportedAndLeftAlone) {
    // As the program holds them: open, with a line added whose headers are
    // still only in memory.
    ASSERT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    ASSERT_EQ(data::open_job_files().status, Status::kOk);
    data::JobRecord r;
    r.code = "Z990000";
    r.status = 'P';
    ASSERT_EQ(data::add_line(r), Status::kOk);
    // Taken while the files are open, so that any write by the check to Jobs.KTB would show as a
    // difference.
    const std::string before = test_support::read_file(dir / "Jobs.KTB");
    const auto findings = tools::check_data_dir().problems;
    EXPECT_EQ(test_support::read_file(dir / "Jobs.KTB"), before);
    // Clean-up: nothing here is what the test checks.
    base::ignore_status(data::close_job_files());
    base::ignore_status(keyfile::end_index_manager());
    // Asserted only after the files are closed, because a failed ASSERT leaves the test at once
    // and would skip the clean-up.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0], "Jobs.KTB could not be opened (error 5: it is in use by another program)");
    EXPECT_TRUE(tools::check_data_dir().problems.empty());
}

TEST_F(JobFilesCheck, SampleRefusesJobsAlreadyOnFileAndMoreLinesThanAFileHolds) {
    std::string error;
    // 16777216 is 2 to the power 24, one more than the limit of 16,777,215 that the message must
    // name.
    EXPECT_FALSE(tools::write_sample({16777216, 1996, 5}, error));
    EXPECT_NE(error.find("16,777,215"), std::string::npos) << error;
    error.clear();
    // The same last year and seed as in SetUp lead to job numbers that the directory already
    // holds. The check at the end shows that neither refusal left the files inconsistent.
    EXPECT_FALSE(tools::write_sample({10, 1996, 5}, error));
    EXPECT_NE(error.find("is already on file"), std::string::npos) << error;
    EXPECT_TRUE(tools::check_data_dir().problems.empty());
}

}  // namespace

namespace {

// The check opens read-only: a directory on a read-only file system is
// checked, and nothing is written.
TEST(JobFilesCheckReadOnly, ADirectoryThatCannotBeWrittenIsChecked) {
    // The body runs in a child process, where a failed expectation would not reach this test's
    // result, so each failure is handed back as text.
    const auto r = test_support::run_on_small_fs(1024, [](const fs::path& dir) -> std::string {
        {
            test_support::ChangeDir cd(dir);
            std::string error;
            if (!tools::write_sample({.lines = 200, .last_year = 1996, .seed = 3}, error)) return error;
        }
        // The sample has to be written first, while the mount still takes writes. The remount then
        // makes the same file system read-only with its files in place.
        if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return std::string("remount: ") + std::strerror(errno);
        test_support::ChangeDir cd(dir);
        std::string out;
        for (const std::string& f : tools::check_data_dir().problems) out += f + "\n";
        return out;
    });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
}

// Keys and job codes with bytes that do not print are written as \xNN.
TEST_F(JobFilesCheck, UnprintableKeysAreWrittenReadably) {
    with_files([] {
        // The key has three bytes and the index pads it to seven, hence the four blanks in the
        // report. The doubled backslashes below stand for single ones in the text.
        ASSERT_EQ(
            keyfile::add_key_for_record(data::job_file_numbers.job_numbers, std::string("W\x01\x02", 3), 1),
            Status::kOk);
    });
    const auto findings = tools::check_data_dir().problems;
    EXPECT_TRUE(mentions(findings, "JobNos.KTB: key \"W\\x01\\x02    \" belongs to no first line"))
        << findings[0];
}

}  // namespace
