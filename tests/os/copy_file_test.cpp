#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/small_fs.h"
#include "support/temp_dir.h"
#include "os/copy_file.h"
#include "os/drives.h"
#include "os/file_services.h"

namespace dos = platform::dos;
namespace fs = std::filesystem;
using test_support::ChangeDir;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

class CopyFile : public ::testing::Test {
protected:
    void SetUp() override {
        dos::reset_drive_table();
        fs::create_directories(tmp / "floppy");
        dos::drive_table().drives[0] = dos::Drive{(tmp / "floppy").string(), false};
        write_file(tmp / "Jobs.KTB", std::string(70000, 'j'));
        fs::last_write_time(tmp / "Jobs.KTB", fs::file_time_type::clock::now() - std::chrono::hours(48));
    }
    void TearDown() override { dos::reset_drive_table(); }

    TempDir tmp;
    ChangeDir cd{tmp.path()};
};

}  // namespace

TEST_F(CopyFile, CopiesBytesAndTimeToAFileOrADirectory) {
    EXPECT_EQ(dos::copy_file("jobs.ktb", "jobs.bak"), dos::kOk);
    EXPECT_EQ(read_file(tmp / "jobs.bak"), read_file(tmp / "Jobs.KTB"));
    EXPECT_EQ(fs::last_write_time(tmp / "jobs.bak"), fs::last_write_time(tmp / "Jobs.KTB"));

    EXPECT_EQ(dos::copy_file("JOBS.KTB", "A:\\"), dos::kOk);
    EXPECT_EQ(read_file(tmp / "floppy" / "Jobs.KTB"), read_file(tmp / "Jobs.KTB"));
    fs::create_directory(tmp / "Dir");
    EXPECT_EQ(dos::copy_file("JOBS.KTB", "dir"), dos::kOk);
    EXPECT_TRUE(fs::exists(tmp / "Dir" / "Jobs.KTB"));
}

TEST_F(CopyFile, ReplacesTheTargetOfTheSameNameInAnyCase) {
    write_file(tmp / "floppy" / "JOBS.KTB", "old copy");
    ChangeDir floppy(tmp / "floppy");
    EXPECT_EQ(dos::copy_file("C:" + tmp.str() + "/Jobs.KTB", "a:"), dos::kOk);
    EXPECT_EQ(read_file(tmp / "floppy" / "JOBS.KTB").size(), 70000u);
    EXPECT_FALSE(fs::exists(tmp / "floppy" / "Jobs.KTB"));  // no second file differing in case
}

TEST_F(CopyFile, FailuresLeaveNoTargetAndNeverHarmTheSource) {
    write_file(tmp / "Target.KTB", "kept");
    EXPECT_EQ(dos::copy_file("missing.ktb", "target.ktb"), dos::kFileNotFound);
    EXPECT_EQ(read_file(tmp / "Target.KTB"), "kept");
    EXPECT_EQ(dos::copy_file("jobs.ktb", "nodir\\x.ktb"), dos::kPathNotFound);
    EXPECT_EQ(dos::copy_file("jobs.ktb", "JOBS.KTB"), dos::kAccessDenied);  // onto itself
    EXPECT_EQ(dos::copy_file("jobs.ktb", "."), dos::kAccessDenied);
    EXPECT_EQ(read_file(tmp / "Jobs.KTB").size(), 70000u);
    EXPECT_EQ(dos::copy_file("jobs.ktb", "B:\\"), dos::kInvalidDrive);
}

TEST_F(CopyFile, SourceOpenExclusivelyStillCopies) {
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(dos::open_file("Jobs.KTB", dos::kModeExclusiveReadWrite, fd, size), dos::kOk);
    EXPECT_EQ(dos::copy_file("jobs.ktb", "a:\\"), dos::kOk);
    EXPECT_EQ(dos::close_file(fd), dos::kOk);
    EXPECT_EQ(fs::file_size(tmp / "floppy" / "Jobs.KTB"), 70000u);
}

TEST_F(CopyFile, FullDiskRemovesThePartialTarget) {
    std::string source = (tmp / "Jobs.KTB").string();
    test_support::SmallFsResult r = test_support::run_on_small_fs(32, [&](const fs::path& dir) -> std::string {
        write_file(dir / "JOBS.KTB", "an older back-up");
        dos::drive_table().drives[0] = dos::Drive{dir.string(), false};
        int rc = dos::copy_file("C:" + source, "A:\\");
        if (rc != dos::kShortTransfer) return "copy gave " + std::to_string(rc);
        if (fs::exists(dir / "JOBS.KTB") || fs::exists(dir / "Jobs.KTB")) return "partial target left behind";
        if (!fs::is_empty(dir)) return "the disk is not empty";
        // A file that fits still copies.
        write_file(tmp / "Small.KTB", std::string(1000, 's'));
        rc = dos::copy_file("C:" + (tmp / "Small.KTB").string(), "A:\\");
        if (rc != dos::kOk || read_file(dir / "Small.KTB") != std::string(1000, 's')) return "small copy failed";
        return "";
    });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(read_file(tmp / "Jobs.KTB").size(), 70000u);
}
