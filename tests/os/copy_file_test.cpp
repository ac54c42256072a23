/*
 * Copies real files under DOS-style names and checks the status, the bytes and what is left in the
 * target directory. Each test works in a temporary directory made current, with a subfolder mapped
 * as drive A:. Names are often typed in another letter case than on disk, so the copy has to find
 * the existing spelling. The failure cases also make sure that the source is unharmed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "os/copy_file.h"
#include "os/drives.h"
#include "os/file_services.h"
#include "support/small_fs.h"
#include "support/temp_dir.h"

using base::Status;
namespace fs = std::filesystem;
using test_support::ChangeDir;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

class CopyFile : public ::testing::Test {
protected:
    void SetUp() override {
        os::reset_drive_table();
        fs::create_directories(tmp / "floppy");
        // Entry 0 is drive A:. The table is shared by the whole process, so it is reset before and
        // after each test.
        os::drive_table().drives[0] = os::Drive{(tmp / "floppy").string(), false};
        write_file(tmp / "Jobs.KTB", std::string(70000, 'j'));
        // Two days old, so that a copy stamped with the present time would not pass for one that
        // kept the source's time.
        fs::last_write_time(tmp / "Jobs.KTB", fs::file_time_type::clock::now() - std::chrono::hours(48));
    }
    void TearDown() override { os::reset_drive_table(); }

    TempDir tmp;
    ChangeDir cd{tmp.path()};
};

}  // namespace

TEST_F(CopyFile, CopiesBytesAndTimeToAFileOrADirectory) {
    EXPECT_EQ(os::copy_file("jobs.ktb", "jobs.bak"), Status::kOk);
    EXPECT_EQ(read_file(tmp / "jobs.bak"), read_file(tmp / "Jobs.KTB"));
    EXPECT_EQ(fs::last_write_time(tmp / "jobs.bak"), fs::last_write_time(tmp / "Jobs.KTB"));

    // With a directory as target the copy takes the name found on disk, Jobs.KTB, not the typed
    // JOBS.KTB.
    EXPECT_EQ(os::copy_file("JOBS.KTB", "A:\\"), Status::kOk);
    EXPECT_EQ(read_file(tmp / "floppy" / "Jobs.KTB"), read_file(tmp / "Jobs.KTB"));
    fs::create_directory(tmp / "Dir");
    EXPECT_EQ(os::copy_file("JOBS.KTB", "dir"), Status::kOk);
    EXPECT_TRUE(fs::exists(tmp / "Dir" / "Jobs.KTB"));
}

TEST_F(CopyFile, ReplacesTheTargetOfTheSameNameInAnyCase) {
    write_file(tmp / "floppy" / "JOBS.KTB", "old copy");
    // "a:" without a path means the current directory of that drive, so the floppy folder is made
    // current. The source then needs its full path.
    ChangeDir floppy(tmp / "floppy");
    EXPECT_EQ(os::copy_file("C:" + tmp.str() + "/Jobs.KTB", "a:"), Status::kOk);
    EXPECT_EQ(read_file(tmp / "floppy" / "JOBS.KTB").size(), 70000u);
    EXPECT_FALSE(fs::exists(tmp / "floppy" / "Jobs.KTB"));  // no second file differing in case
}

TEST_F(CopyFile, FailuresLeaveNoTargetAndNeverHarmTheSource) {
    write_file(tmp / "Target.KTB", "kept");
    // A missing source must be noticed before the target is opened for writing, or the existing
    // Target.KTB would be lost.
    EXPECT_EQ(os::copy_file("missing.ktb", "target.ktb"), Status::kFileNotFound);
    EXPECT_EQ(read_file(tmp / "Target.KTB"), "kept");
    EXPECT_EQ(os::copy_file("jobs.ktb", "nodir\\x.ktb"), Status::kPathNotFound);
    // Opening the target for writing would empty the source if both are one file. The "." below
    // leads to the same file by way of its directory.
    EXPECT_EQ(os::copy_file("jobs.ktb", "JOBS.KTB"), Status::kAccessDenied);  // onto itself
    EXPECT_EQ(os::copy_file("jobs.ktb", "."), Status::kAccessDenied);
    EXPECT_EQ(read_file(tmp / "Jobs.KTB").size(), 70000u);
    EXPECT_EQ(os::copy_file("jobs.ktb", "B:\\"), Status::kInvalidDrive);
}

TEST_F(CopyFile, SourceOpenExclusivelyStillCopies) {
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(os::open_file("Jobs.KTB", os::kModeExclusiveReadWrite, fd, size), Status::kOk);
    // The exclusive open is still in force here, as the file is closed only after the copy.
    EXPECT_EQ(os::copy_file("jobs.ktb", "a:\\"), Status::kOk);
    EXPECT_EQ(os::close_file(fd), Status::kOk);
    EXPECT_EQ(fs::file_size(tmp / "floppy" / "Jobs.KTB"), 70000u);
}

TEST_F(CopyFile, FullDiskRemovesThePartialTarget) {
    std::string source = (tmp / "Jobs.KTB").string();
    // The callback reports in text: an empty result is a pass, anything else says what went wrong.
    // If the small file system could not be set up, the test is skipped.
    test_support::SmallFsResult r =
        test_support::run_on_small_fs(32, [&](const fs::path& dir) -> std::string {
            write_file(dir / "JOBS.KTB", "an older back-up");
            os::drive_table().drives[0] = os::Drive{dir.string(), false};
            Status rc = os::copy_file("C:" + source, "A:\\");
            if (rc != Status::kShortTransfer) return "copy gave " + base::to_string(rc);
            if (fs::exists(dir / "JOBS.KTB") || fs::exists(dir / "Jobs.KTB"))
                return "partial target left behind";
            // After the failed copy neither the partial file nor the older back-up of that name
            // remains, so the whole space is free again for the small file below.
            if (!fs::is_empty(dir)) return "the disk is not empty";
            // A file that fits still copies.
            write_file(tmp / "Small.KTB", std::string(1000, 's'));
            rc = os::copy_file("C:" + (tmp / "Small.KTB").string(), "A:\\");
            if (rc != Status::kOk || read_file(dir / "Small.KTB") != std::string(1000, 's'))
                return "small copy failed";
            return "";
        });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(read_file(tmp / "Jobs.KTB").size(), 70000u);
}
