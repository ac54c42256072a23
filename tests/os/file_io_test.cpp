#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/small_fs.h"
#include "support/temp_dir.h"
#include "os/drives.h"
#include "os/file_services.h"

namespace dos = platform::dos;
namespace fs = std::filesystem;
using test_support::ChangeDir;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

class FileIo : public ::testing::Test {
protected:
    void SetUp() override { dos::reset_drive_table(); }

    TempDir tmp;
    ChangeDir cd{tmp.path()};
};

// Opens a file in a child process, as a second copy of the program would.
int open_in_other_process(const char* name, int mode) {
    pid_t pid = fork();
    if (pid == 0) {
        int fd = -1;
        std::uint64_t size = 0;
        _exit(dos::open_file(name, mode, fd, size));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -100;
}

}  // namespace

TEST_F(FileIo, CreateNewRefusesAnExistingFileInAnyCase) {
    EXPECT_EQ(dos::create_new("Jobs.KTB"), dos::kOk);
    EXPECT_TRUE(fs::exists(tmp / "Jobs.KTB"));
    EXPECT_EQ(fs::file_size(tmp / "Jobs.KTB"), 0u);
    write_file(tmp / "Jobs.KTB", "keep");
    EXPECT_EQ(dos::create_new("JOBS.ktb"), dos::kFileExists);
    EXPECT_EQ(read_file(tmp / "Jobs.KTB"), "keep");
    EXPECT_EQ(dos::create_new("NoDir\\X.KTB"), dos::kPathNotFound);
    EXPECT_EQ(dos::create_new(""), dos::kEmptyName);
}

TEST_F(FileIo, OpenReportsSizeAndErrors) {
    write_file(tmp / "Config.KTB", std::string(318, 'x'));
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(dos::open_file("config.ktb", 0, fd, size), dos::kOk);
    EXPECT_EQ(size, 318u);
    EXPECT_GT(fd, 2);
    EXPECT_EQ(dos::close_file(fd), dos::kOk);
    EXPECT_EQ(dos::open_file("missing.ktb", 2, fd, size), dos::kFileNotFound);
    EXPECT_EQ(dos::open_file("config.ktb", 3, fd, size), dos::kInvalidAccess);
    EXPECT_EQ(dos::open_file("config.ktb", 0x52, fd, size), dos::kInvalidAccess);
    EXPECT_EQ(dos::open_file("config.ktb", 0x100 | 2, fd, size), dos::kInvalidAccess);
    fs::create_directory(tmp / "Dir");
    EXPECT_EQ(dos::open_file("dir", 0, fd, size), dos::kAccessDenied);
}

TEST_F(FileIo, ExclusiveOpenDeniesASecondOpener) {
    write_file(tmp / "Jobs.KTB", "data");
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(dos::open_file("JOBS.KTB", dos::kModeExclusiveReadWrite, fd, size), dos::kOk);
    EXPECT_EQ(open_in_other_process("jobs.ktb", dos::kModeExclusiveReadWrite), dos::kAccessDenied);
    int second = -1;
    EXPECT_EQ(dos::open_file("Jobs.KTB", dos::kModeExclusiveReadWrite, second, size), dos::kAccessDenied);
    EXPECT_EQ(dos::open_file("Jobs.KTB", 0x10, second, size), dos::kAccessDenied);  // deny all, read
    ASSERT_EQ(dos::open_file("Jobs.KTB", 0x40, second, size), dos::kOk);            // deny none
    EXPECT_EQ(dos::close_file(second), dos::kOk);
    EXPECT_EQ(dos::close_file(fd), dos::kOk);
    EXPECT_EQ(open_in_other_process("jobs.ktb", dos::kModeExclusiveReadWrite), dos::kOk);
    EXPECT_EQ(read_file(tmp / "Jobs.KTB"), "data");
}

TEST_F(FileIo, PositionalTransfers) {
    ASSERT_EQ(dos::create_new("Data.KTB"), dos::kOk);
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(dos::open_file("data.ktb", dos::kModeExclusiveReadWrite, fd, size), dos::kOk);
    EXPECT_EQ(dos::write_at(fd, 4, "WXYZ", 4), dos::kOk);
    EXPECT_EQ(dos::write_at(fd, 0, "abcd", 4), dos::kOk);
    char buf[8] = {};
    EXPECT_EQ(dos::read_at(fd, 2, buf, 4), dos::kOk);
    EXPECT_EQ(std::string(buf, 4), "cdWX");
    // Reaching the end of the file part way is a short transfer.
    EXPECT_EQ(dos::read_at(fd, 6, buf, 4), dos::kShortTransfer);
    EXPECT_EQ(dos::read_at(fd, 100, buf, 1), dos::kShortTransfer);
    EXPECT_EQ(dos::commit(fd), dos::kOk);
    EXPECT_EQ(dos::close_file(fd), dos::kOk);
    EXPECT_EQ(read_file(tmp / "Data.KTB"), "abcdWXYZ");
}

TEST_F(FileIo, TransferErrors) {
    write_file(tmp / "Ro.KTB", "ro");
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(dos::open_file("ro.ktb", 0, fd, size), dos::kOk);
    EXPECT_EQ(dos::write_at(fd, 0, "x", 1), dos::kInvalidHandle);
    EXPECT_EQ(dos::close_file(fd), dos::kOk);
    EXPECT_EQ(dos::close_file(fd), dos::kInvalidHandle);
    EXPECT_EQ(dos::commit(fd), dos::kInvalidHandle);

    // A full disk: every write fails with ENOSPC.
    ASSERT_EQ(dos::open_file("C:\\DEV\\FULL", 1, fd, size), dos::kOk);
    EXPECT_EQ(dos::write_at(fd, 0, "x", 1), dos::kShortTransfer);
    EXPECT_EQ(dos::close_file(fd), dos::kOk);
}

TEST_F(FileIo, StandardDevicesAreNeverClosed) {
    for (int fd : {0, 1, 2, -1}) EXPECT_EQ(dos::close_file(fd), dos::kInvalidHandle) << fd;
    EXPECT_NE(fcntl(0, F_GETFD), -1);
    EXPECT_NE(fcntl(2, F_GETFD), -1);
}

TEST_F(FileIo, DeleteAndRename) {
    write_file(tmp / "Jobs.KTB", "jobs");
    write_file(tmp / "Jobs.bak", "old");
    fs::create_directory(tmp / "Dir");

    EXPECT_EQ(dos::rename_file("JOBS.KTB", "jobs.BAK"), dos::kAccessDenied);  // never over a file
    EXPECT_EQ(read_file(tmp / "Jobs.KTB"), "jobs");
    EXPECT_EQ(read_file(tmp / "Jobs.bak"), "old");
    EXPECT_EQ(dos::rename_file("JOBS.KTB", "jobs.ktb"), dos::kOk);  // the same file
    EXPECT_EQ(dos::rename_file("nothere", "x"), dos::kFileNotFound);

    EXPECT_EQ(dos::delete_file("JOBS.BAK"), dos::kOk);
    EXPECT_FALSE(fs::exists(tmp / "Jobs.bak"));
    EXPECT_EQ(dos::delete_file("JOBS.BAK"), dos::kFileNotFound);
    EXPECT_EQ(dos::delete_file("dir"), dos::kAccessDenied);
    EXPECT_EQ(dos::delete_file("nodir\\x"), dos::kPathNotFound);

    EXPECT_EQ(dos::rename_file("jobs.ktb", "Temp.KTB"), dos::kOk);
    EXPECT_EQ(read_file(tmp / "Temp.KTB"), "jobs");
    EXPECT_FALSE(fs::exists(tmp / "Jobs.KTB"));
}

TEST_F(FileIo, WriteOnAFullDiskIsAShortTransfer) {
    test_support::SmallFsResult r = test_support::run_on_small_fs(32, [](const fs::path& dir) -> std::string {
        ChangeDir in(dir);
        int fd = -1;
        std::uint64_t size = 0;
        if (dos::create_new("Jobs.KTB") != dos::kOk) return "create failed";
        if (dos::open_file("jobs.ktb", dos::kModeExclusiveReadWrite, fd, size) != dos::kOk) return "open failed";
        std::string block(20000, 'r');
        int first = dos::write_at(fd, 0, block.data(), block.size());
        int second = dos::write_at(fd, block.size(), block.data(), block.size());
        dos::close_file(fd);
        if (first != dos::kOk) return "first write gave " + std::to_string(first);
        if (second != dos::kShortTransfer) return "second write gave " + std::to_string(second);
        return "";
    });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
}
