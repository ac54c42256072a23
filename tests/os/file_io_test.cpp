/*
 * Checks the DOS-style file calls against real files: the status each one returns, and what is
 * left on disk afterwards. A test makes a file, usually reaches it through the calls by a name in
 * another letter case, and then reads it back through the standard library, so the result does not
 * rest on the calls under test. The current directory and the drive table are shared by the whole
 * process, so the fixture sets both for each test. What belongs to a process, such as a second
 * opener or a file-size limit, is tried in a forked child that answers through its exit code.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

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

// The order of the members matters: cd is built from tmp, and being declared last it is destroyed
// first, while the directory still exists.
class FileIo : public ::testing::Test {
protected:
    void SetUp() override { os::reset_drive_table(); }

    TempDir tmp;
    ChangeDir cd{tmp.path()};
};

// Opens a file in a child process, as a second copy of the program would.
int open_in_other_process(const char* name, int mode) {
    // The child leaves by _exit, so it runs none of the test program's exit handlers and does not
    // flush output buffers copied from the parent. Its descriptor goes with it, so an open that
    // succeeded there holds nothing afterwards.
    pid_t pid = fork();
    if (pid == 0) {
        int fd = -1;
        std::uint64_t size = 0;
        _exit(base::status_number(os::open_file(name, mode, fd, size)));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code carries only 0 to 255, so -100 cannot be mistaken for a status when the child
    // was ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -100;
}

}  // namespace

TEST_F(FileIo, CreateNewRefusesAnExistingFileInAnyCase) {
    EXPECT_EQ(os::create_new("Jobs.KTB"), Status::kOk);
    EXPECT_TRUE(fs::exists(tmp / "Jobs.KTB"));
    EXPECT_EQ(fs::file_size(tmp / "Jobs.KTB"), 0u);
    // Contents are put in first, so that a create which emptied the existing file would show and
    // not only one with the wrong status.
    write_file(tmp / "Jobs.KTB", "keep");
    EXPECT_EQ(os::create_new("JOBS.ktb"), Status::kDosFileExists);
    EXPECT_EQ(read_file(tmp / "Jobs.KTB"), "keep");
    // A missing directory has its own status, apart from that of a missing file.
    EXPECT_EQ(os::create_new("NoDir\\X.KTB"), Status::kPathNotFound);
    EXPECT_EQ(os::create_new(""), Status::kEmptyName);
}

TEST_F(FileIo, OpenReportsSizeAndErrors) {
    write_file(tmp / "Config.KTB", std::string(318, 'x'));
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(os::open_file("config.ktb", 0, fd, size), Status::kOk);
    EXPECT_EQ(size, 318u);
    // Descriptors 0 to 2 are refused by close_file, so an opened file must get a higher one or it
    // could not be closed.
    EXPECT_GT(fd, 2);
    EXPECT_EQ(os::close_file(fd), Status::kOk);
    EXPECT_EQ(os::open_file("missing.ktb", 2, fd, size), Status::kFileNotFound);
    // The low bits of the mode are the access: 0 reads, 1 writes, 2 does both, and 3 is none of
    // these. 0x52 has a good access but sharing value 5, one past deny none (4), and 0x100 lies
    // outside the mode byte.
    EXPECT_EQ(os::open_file("config.ktb", 3, fd, size), Status::kInvalidAccess);
    EXPECT_EQ(os::open_file("config.ktb", 0x52, fd, size), Status::kInvalidAccess);
    EXPECT_EQ(os::open_file("config.ktb", 0x100 | 2, fd, size), Status::kInvalidAccess);
    fs::create_directory(tmp / "Dir");
    EXPECT_EQ(os::open_file("dir", 0, fd, size), Status::kAccessDenied);
}

TEST_F(FileIo, ExclusiveOpenDeniesASecondOpener) {
    write_file(tmp / "Jobs.KTB", "data");
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(os::open_file("JOBS.KTB", os::kModeExclusiveReadWrite, fd, size), Status::kOk);
    EXPECT_EQ(open_in_other_process("jobs.ktb", os::kModeExclusiveReadWrite),
              base::status_number(Status::kAccessDenied));
    int second = -1;
    // The refusal also holds within one process, so the lock has to belong to the open file and
    // not to the process.
    EXPECT_EQ(os::open_file("Jobs.KTB", os::kModeExclusiveReadWrite, second, size), Status::kAccessDenied);
    EXPECT_EQ(os::open_file("Jobs.KTB", 0x10, second, size), Status::kAccessDenied);  // deny all, read
    ASSERT_EQ(os::open_file("Jobs.KTB", 0x40, second, size), Status::kOk);            // deny none
    EXPECT_EQ(os::close_file(second), Status::kOk);
    EXPECT_EQ(os::close_file(fd), Status::kOk);
    // Closing gives up the exclusive hold, so the same open that was refused above now succeeds.
    EXPECT_EQ(open_in_other_process("jobs.ktb", os::kModeExclusiveReadWrite),
              base::status_number(Status::kOk));
    EXPECT_EQ(read_file(tmp / "Jobs.KTB"), "data");
}

TEST_F(FileIo, PositionalTransfers) {
    ASSERT_EQ(os::create_new("Data.KTB"), Status::kOk);
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(os::open_file("data.ktb", os::kModeExclusiveReadWrite, fd, size), Status::kOk);
    // The later bytes are written first, past the end of the empty file, to show that the offset
    // alone decides the place. The file then holds abcdWXYZ, and four bytes from offset 2 are
    // cdWX, across both writes.
    EXPECT_EQ(os::write_at(fd, 4, "WXYZ", 4), Status::kOk);
    EXPECT_EQ(os::write_at(fd, 0, "abcd", 4), Status::kOk);
    char buf[8] = {};
    EXPECT_EQ(os::read_at(fd, 2, buf, 4), Status::kOk);
    EXPECT_EQ(std::string(buf, 4), "cdWX");
    // Reaching the end of the file part way is a short transfer.
    EXPECT_EQ(os::read_at(fd, 6, buf, 4), Status::kShortTransfer);
    // Starting beyond the end gives no bytes at all, and has the same status as a read cut off
    // part way.
    EXPECT_EQ(os::read_at(fd, 100, buf, 1), Status::kShortTransfer);
    EXPECT_EQ(os::commit(fd), Status::kOk);
    EXPECT_EQ(os::close_file(fd), Status::kOk);
    EXPECT_EQ(read_file(tmp / "Data.KTB"), "abcdWXYZ");
}

// Reading a file of ours leaves its access time as it was, even where the
// file system would set it (an access time older than the last change).
TEST_F(FileIo, ReadsLeaveTheAccessTimeAlone) {
    write_file(tmp / "Jobs.KTB", "job lines");
    const std::string path = (tmp / "Jobs.KTB").string();
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // The access time goes two days (172,800 seconds) behind the last change, which makes a file
    // system with relative access times due to update it at the next read. UTIME_OMIT keeps the
    // modification time as it is.
    const timespec times[2] = {{.tv_sec = before.st_mtim.tv_sec - 2 * 86400, .tv_nsec = 0},
                               {.tv_sec = 0, .tv_nsec = UTIME_OMIT}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(os::open_file("jobs.ktb", 0, fd, size), Status::kOk);
    char buf[4] = {};
    EXPECT_EQ(os::read_at(fd, 0, buf, sizeof buf), Status::kOk);
    EXPECT_EQ(os::close_file(fd), Status::kOk);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_atim.tv_sec, times[0].tv_sec);
}

TEST_F(FileIo, TransferErrors) {
    write_file(tmp / "Ro.KTB", "ro");
    int fd = -1;
    std::uint64_t size = 0;
    ASSERT_EQ(os::open_file("ro.ktb", 0, fd, size), Status::kOk);
    // A descriptor opened for reading only gives the same status on a write as one that is already
    // closed.
    EXPECT_EQ(os::write_at(fd, 0, "x", 1), Status::kInvalidHandle);
    EXPECT_EQ(os::close_file(fd), Status::kOk);
    EXPECT_EQ(os::close_file(fd), Status::kInvalidHandle);
    EXPECT_EQ(os::commit(fd), Status::kInvalidHandle);

    // A full disk: every write fails with ENOSPC.
    ASSERT_EQ(os::open_file("C:\\DEV\\FULL", 1, fd, size), Status::kOk);
    EXPECT_EQ(os::write_at(fd, 0, "x", 1), Status::kShortTransfer);
    EXPECT_EQ(os::close_file(fd), Status::kOk);
}

TEST_F(FileIo, StandardDevicesAreNeverClosed) {
    for (int fd : {0, 1, 2, -1}) EXPECT_EQ(os::close_file(fd), Status::kInvalidHandle) << fd;
    // F_GETFD fails only on a descriptor that is not open, so this shows the refused close really
    // left it alone.
    EXPECT_NE(fcntl(0, F_GETFD), -1);
    EXPECT_NE(fcntl(2, F_GETFD), -1);
}

TEST_F(FileIo, DeleteAndRename) {
    write_file(tmp / "Jobs.KTB", "jobs");
    write_file(tmp / "Jobs.bak", "old");
    fs::create_directory(tmp / "Dir");

    // A plain POSIX rename would replace the target silently. The target is also looked up without
    // regard to case, so jobs.BAK meets Jobs.bak.
    EXPECT_EQ(os::rename_file("JOBS.KTB", "jobs.BAK"), Status::kAccessDenied);  // never over a file
    EXPECT_EQ(read_file(tmp / "Jobs.KTB"), "jobs");
    EXPECT_EQ(read_file(tmp / "Jobs.bak"), "old");
    // The target name finds the source itself, which must not count as a file in the way.
    EXPECT_EQ(os::rename_file("JOBS.KTB", "jobs.ktb"), Status::kOk);  // the same file
    EXPECT_EQ(os::rename_file("nothere", "x"), Status::kFileNotFound);

    EXPECT_EQ(os::delete_file("JOBS.BAK"), Status::kOk);
    EXPECT_FALSE(fs::exists(tmp / "Jobs.bak"));
    EXPECT_EQ(os::delete_file("JOBS.BAK"), Status::kFileNotFound);
    EXPECT_EQ(os::delete_file("dir"), Status::kAccessDenied);
    EXPECT_EQ(os::delete_file("nodir\\x"), Status::kPathNotFound);

    EXPECT_EQ(os::rename_file("jobs.ktb", "Temp.KTB"), Status::kOk);
    EXPECT_EQ(read_file(tmp / "Temp.KTB"), "jobs");
    EXPECT_FALSE(fs::exists(tmp / "Jobs.KTB"));
}

TEST_F(FileIo, WriteOnAFullDiskIsAShortTransfer) {
    test_support::SmallFsResult r = test_support::run_on_small_fs(32, [](const fs::path& dir) -> std::string {
        ChangeDir in(dir);
        int fd = -1;
        std::uint64_t size = 0;
        if (os::create_new("Jobs.KTB") != Status::kOk) return "create failed";
        if (os::open_file("jobs.ktb", os::kModeExclusiveReadWrite, fd, size) != Status::kOk)
            return "open failed";
        // The block size is chosen so that one block fits on the small file system and two do not:
        // the first write must succeed for the second to prove anything.
        std::string block(20000, 'r');
        Status first = os::write_at(fd, 0, block.data(), block.size());
        Status second = os::write_at(fd, block.size(), block.data(), block.size());
        // The writes are what is checked; the descriptor only goes.
        base::ignore_status(os::close_file(fd));
        if (first != Status::kOk) return "first write gave " + base::to_string(first);
        if (second != Status::kShortTransfer) return "second write gave " + base::to_string(second);
        return "";
    });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
}

namespace {

// Under a file-size limit a write past it fails as on a full disk, and the
// process goes on (SIGXFSZ would end it with the terminal left raw).
TEST_F(FileIo, AFileSizeLimitIsAFullDisk) {
    ASSERT_EQ(os::create_new("BIG.DAT"), Status::kOk);
    // The limit is set in a child because it would otherwise stay on the test process, where a
    // lowered hard limit cannot be raised again without privilege.
    const pid_t child = fork();
    if (child == 0) {
        os::ignore_file_size_signal();
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        int fd = -1;
        std::uint64_t size = 0;
        if (os::open_file("BIG.DAT", 2, fd, size) != Status::kOk) _exit(4);
        const std::string bytes(6000, 'x');
        // Of the 6000 bytes 4096 fit, and the remaining 1904 are refused. Exit codes 3 and 4 mean
        // the set-up failed, 1 a wrong status from the write, 0 success.
        _exit(os::write_at(fd, 0, bytes.data(), bytes.size()) == Status::kShortTransfer ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The part that fitted stays in the file: a short transfer is not undone.
    EXPECT_EQ(fs::file_size(tmp / "BIG.DAT"), 4096u);
}

}  // namespace
