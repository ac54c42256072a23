// Start-up, file numbers, opening and closing, and exclusive use.
#include <sys/wait.h>
#include <unistd.h>

#include "index_fixture.h"
#include "os/file_services.h"

using base::Status;

namespace keyfile_test {
namespace {

using ManagerTest = IndexTest;

// Checks the manager's life cycle, its file numbers and who may write to an open file. The first
// test takes the manager from not started to ended by itself, without the fixture, because the
// fixture would already have started it. The others begin with a started manager that has index
// numbers 0 to 3 and data numbers 0 to 2, and look at status codes, free numbers and the bytes on
// disk. A forked child plays the second program, and a hook that reports write protection stands
// in for a failing disk.
TEST(ManagerStartTest, StartAndEnd) {
    keyfile::reset_index_manager();
    // The answer is -1 when no number can be given, both before the start and when all are taken.
    EXPECT_EQ(keyfile::free_index_number(), -1);
    EXPECT_EQ(keyfile::create_index("X.NDX", 7), Status::kNotStarted);
    EXPECT_EQ(keyfile::open_data("X.DAT", 0, 18), Status::kNotStarted);
    EXPECT_EQ(keyfile::close_index(0), Status::kNotStarted);
    EXPECT_EQ(keyfile::end_index_manager(), Status::kNotStarted);
    // A refused start must leave the manager unstarted, since the next call has to succeed.
    EXPECT_EQ(keyfile::start_index_manager(200, 60), Status::kTooManyFileNumbers);
    EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kAlreadyStarted);
    EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);
    EXPECT_EQ(keyfile::end_index_manager(), Status::kNotStarted);
    keyfile::reset_index_manager();
}

TEST_F(ManagerTest, FileNumbers) {
    ASSERT_EQ(keyfile::create_index("A.NDX", 7), Status::kOk);
    ASSERT_EQ(keyfile::create_index("B.NDX", 7), Status::kOk);
    // The highest number is 3, so 4 and -1 lie just outside the range, while 1 below is valid but
    // has no file.
    EXPECT_EQ(keyfile::open_index("A.NDX", 4, 18), Status::kBadFileNumber);
    EXPECT_EQ(keyfile::open_index("A.NDX", -1, 18), Status::kBadFileNumber);
    EXPECT_EQ(keyfile::close_index(1), Status::kNotOpen);
    EXPECT_EQ(keyfile::open_index("A.NDX", 1, 18), Status::kOk);
    EXPECT_EQ(keyfile::free_index_number(), 0);
    // A taken number is refused even for another file.
    EXPECT_EQ(keyfile::open_index("B.NDX", 1, 18), Status::kAlreadyOpen);
    ASSERT_EQ(keyfile::add_key_for_record(1, "KEEP", 3), Status::kOk);  // the open file is left alone
    std::int32_t recno = 0;
    EXPECT_EQ(keyfile::find_key(1, "KEEP", recno), Status::kOk);
    // With number 1 in use this takes all four, and B.NDX is open under three numbers at once in
    // mode 2.
    for (int n : {0, 2, 3}) ASSERT_EQ(keyfile::open_index("B.NDX", n, 2), Status::kOk);
    EXPECT_EQ(keyfile::free_index_number(), -1);
    // The number is checked before the file is looked for, so the missing file shows only once
    // number 0 is free again.
    EXPECT_EQ(keyfile::open_index("missing.ndx", 0, 18), Status::kAlreadyOpen);
    EXPECT_EQ(keyfile::close_index(0), Status::kOk);
    EXPECT_EQ(keyfile::open_index("missing.ndx", 0, 18), Status::kFileNotFound);
    EXPECT_EQ(keyfile::free_index_number(), 0);
    int k = 0, handle = 0;
    std::int32_t count = 0;
    ASSERT_EQ(keyfile::index_info(1, k, count, handle), Status::kOk);
    EXPECT_EQ(k, 7);
    // The count covers the one added key and leaves out the sentinel that the header counts.
    EXPECT_EQ(count, 1);
    // Handles 0 to 2 are the standard streams.
    EXPECT_GT(handle, 2);
    EXPECT_EQ(keyfile::end_index_manager(), Status::kOk);
    EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    // The lower-case name must find A.NDX.
    ASSERT_EQ(keyfile::open_index("a.ndx", 0, 18), Status::kOk);  // end_index_manager closed and wrote it
    EXPECT_EQ(keyfile::find_key(0, "KEEP", recno), Status::kOk);
    EXPECT_EQ(recno, 3);
}

TEST_F(ManagerTest, NamesAreMatchedWithoutCase) {
    ASSERT_EQ(keyfile::create_data("Jobs.KTB", 109), Status::kOk);
    EXPECT_EQ(keyfile::open_data("JOBS.KTB", 0, 18), Status::kOk);
    int l = 0, handle = 0;
    std::int32_t count = -1;
    // The count starts at -1, so a 0 shows that the call really filled it in.
    ASSERT_EQ(keyfile::data_info(0, l, count, handle), Status::kOk);
    EXPECT_EQ(l, 109);
    EXPECT_EQ(count, 0);
}

// A second program on a file open here is refused and writes nothing.
TEST_F(ManagerTest, SecondProgramIsRefused) {
    open_pair(7, 20);
    ASSERT_EQ(keyfile::add_record(0, 0, "A", "first"), Status::kOk);
    // Taken from the disk while the files are open, so it need not hold the new record; it only
    // has to be the same after the child has tried.
    std::string index_before = bytes("T.NDX"), data_before = bytes("T.DAT");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program: numbers 1 are free in its copy of the tables.
        Status data_rc = keyfile::open_data("T.DAT", 1, 18);
        Status index_rc = keyfile::open_index("T.NDX", 1, 18);
        // Leaving through _exit keeps the child from running the fixture's destructor and the rest
        // of the test program. Its exit code is 0 only if both opens were denied.
        _exit(data_rc == Status::kAccessDenied && index_rc == Status::kAccessDenied ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second opener was not refused with access denied";
    EXPECT_EQ(bytes("T.NDX"), index_before);
    EXPECT_EQ(bytes("T.DAT"), data_before);
    // Once closed here, the file can be opened elsewhere.
    ASSERT_EQ(keyfile::close_data(0), Status::kOk);
    // The second child is forked after the close, so its copy of the tables no longer has the data
    // file open.
    child = fork();
    if (child == 0) _exit(keyfile::open_data("T.DAT", 1, 18) == Status::kOk ? 0 : 1);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ManagerTest, CloseAfterFailedHeaderWriteStillFreesTheNumber) {
    ASSERT_EQ(keyfile::create_data("R.DAT", 10), Status::kOk);
    ASSERT_EQ(keyfile::open_data("R.DAT", 0, 18), Status::kOk);
    // From here changes to files report write protection. Nothing was altered since the open, yet
    // the flush must return that error, so flushing a writable file is expected to write
    // regardless.
    os::set_change_hook([] { return Status::kWriteProtected; });
    EXPECT_EQ(keyfile::flush_data(0, -1), Status::kWriteProtected);
    EXPECT_EQ(keyfile::close_data(0), Status::kWriteProtected);
    os::set_change_hook(nullptr);
    // Close passes the error on but still lets go of the file, so the number is free and a second
    // close finds nothing open.
    EXPECT_EQ(keyfile::free_data_number(), 0);
    EXPECT_EQ(keyfile::close_data(0), Status::kNotOpen);
}

// A file opened for reading (mode 16: read only, deny all) is flushed and
// closed without a write, whatever its in-memory header holds.
TEST_F(ManagerTest, ReadOnlyFilesAreNeverWritten) {
    ASSERT_EQ(keyfile::create_data("R.DAT", 10), Status::kOk);
    ASSERT_EQ(keyfile::create_index("R.NDX", 7), Status::kOk);
    const std::string data_before = bytes("R.DAT");
    const std::string index_before = bytes("R.NDX");
    ASSERT_EQ(keyfile::open_data("R.DAT", 0, 16), Status::kOk);
    ASSERT_EQ(keyfile::open_index("R.NDX", 0, 16), Status::kOk);
    // The headers in memory are altered directly, because a stray write of an unchanged header
    // would leave the same bytes and go unnoticed.
    keyfile::manager().data_files[0].hdr.live_count = 7;
    keyfile::manager().index_files[0].st.hdr.entry_count = 9;
    EXPECT_EQ(keyfile::flush_data(0, -1), Status::kOk);
    EXPECT_EQ(keyfile::flush_index(0, -1), Status::kOk);
    EXPECT_EQ(keyfile::close_data(0), Status::kOk);
    EXPECT_EQ(keyfile::close_index(0), Status::kOk);
    EXPECT_EQ(bytes("R.DAT"), data_before);
    EXPECT_EQ(bytes("R.NDX"), index_before);
}

}  // namespace
}  // namespace keyfile_test
