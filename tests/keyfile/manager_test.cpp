// Start-up, file numbers, opening and closing, and exclusive use.
#include <sys/wait.h>
#include <unistd.h>

#include "index_fixture.h"

namespace ndx_test {
namespace {

using ManagerTest = IndexTest;

TEST(ManagerStartTest, StartAndEnd) {
    ndx::reset_state();
    EXPECT_EQ(ndx::FREENDX(), -1);
    EXPECT_EQ(ndx::MAKENDX("X.NDX", 7), ndx::kNotStarted);
    EXPECT_EQ(ndx::OPENDAT("X.DAT", 0, 18), ndx::kNotStarted);
    EXPECT_EQ(ndx::CLOSENDX(0), ndx::kNotStarted);
    EXPECT_EQ(ndx::BTEND(), ndx::kNotStarted);
    EXPECT_EQ(ndx::BTINIT(200, 60), ndx::kTooManyFileNumbers);
    EXPECT_EQ(ndx::BTINIT(3, 2), 0);
    EXPECT_EQ(ndx::BTINIT(3, 2), ndx::kAlreadyStarted);
    EXPECT_EQ(ndx::BTEND(), 0);
    EXPECT_EQ(ndx::BTEND(), ndx::kNotStarted);
    ndx::reset_state();
}

TEST_F(ManagerTest, FileNumbers) {
    ASSERT_EQ(ndx::MAKENDX("A.NDX", 7), 0);
    ASSERT_EQ(ndx::MAKENDX("B.NDX", 7), 0);
    EXPECT_EQ(ndx::OPENNDX("A.NDX", 4, 18), ndx::kBadFileNumber);
    EXPECT_EQ(ndx::OPENNDX("A.NDX", -1, 18), ndx::kBadFileNumber);
    EXPECT_EQ(ndx::CLOSENDX(1), ndx::kNotOpen);
    EXPECT_EQ(ndx::OPENNDX("A.NDX", 1, 18), 0);
    EXPECT_EQ(ndx::FREENDX(), 0);
    EXPECT_EQ(ndx::OPENNDX("B.NDX", 1, 18), ndx::kAlreadyOpen);
    ASSERT_EQ(ndx::ADDKEYREC(1, "KEEP", 3), 0);  // the open file is left alone
    std::int32_t recno = 0;
    EXPECT_EQ(ndx::FINDKEY(1, "KEEP", recno), 0);
    for (int n : {0, 2, 3}) ASSERT_EQ(ndx::OPENNDX("B.NDX", n, 2), 0);
    EXPECT_EQ(ndx::FREENDX(), -1);
    EXPECT_EQ(ndx::OPENNDX("missing.ndx", 0, 18), ndx::kAlreadyOpen);
    EXPECT_EQ(ndx::CLOSENDX(0), 0);
    EXPECT_EQ(ndx::OPENNDX("missing.ndx", 0, 18), 2);  // file not found
    EXPECT_EQ(ndx::FREENDX(), 0);
    int k = 0, handle = 0;
    std::int32_t count = 0;
    ASSERT_EQ(ndx::NDXINFO(1, k, count, handle), 0);
    EXPECT_EQ(k, 7);
    EXPECT_EQ(count, 1);
    EXPECT_GT(handle, 2);
    EXPECT_EQ(ndx::BTEND(), 0);
    EXPECT_EQ(ndx::BTINIT(3, 2), 0);
    ASSERT_EQ(ndx::OPENNDX("a.ndx", 0, 18), 0);  // BTEND closed and wrote it
    EXPECT_EQ(ndx::FINDKEY(0, "KEEP", recno), 0);
    EXPECT_EQ(recno, 3);
}

TEST_F(ManagerTest, NamesAreMatchedWithoutCase) {
    ASSERT_EQ(ndx::MAKEDAT("Jobs.KTB", 109), 0);
    EXPECT_EQ(ndx::OPENDAT("JOBS.KTB", 0, 18), 0);
    int l = 0, handle = 0;
    std::int32_t count = -1;
    ASSERT_EQ(ndx::DATINFO(0, l, count, handle), 0);
    EXPECT_EQ(l, 109);
    EXPECT_EQ(count, 0);
}

// A second program on a file open here is refused and writes nothing.
TEST_F(ManagerTest, SecondProgramIsRefused) {
    open_pair(7, 20);
    ASSERT_EQ(ndx::ADDREC(0, 0, "A", "first"), 0);
    std::string index_before = bytes("T.NDX"), data_before = bytes("T.DAT");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program: numbers 1 are free in its copy of the tables.
        int data_rc = ndx::OPENDAT("T.DAT", 1, 18);
        int index_rc = ndx::OPENNDX("T.NDX", 1, 18);
        _exit(data_rc == 5 && index_rc == 5 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second opener was not refused with access denied";
    EXPECT_EQ(bytes("T.NDX"), index_before);
    EXPECT_EQ(bytes("T.DAT"), data_before);
    // Once closed here, the file can be opened elsewhere.
    ASSERT_EQ(ndx::CLOSEDAT(0), 0);
    child = fork();
    if (child == 0) _exit(ndx::OPENDAT("T.DAT", 1, 18) == 0 ? 0 : 1);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ManagerTest, CloseAfterFailedHeaderWriteStillFreesTheNumber) {
    ASSERT_EQ(ndx::MAKEDAT("R.DAT", 10), 0);
    ASSERT_EQ(ndx::OPENDAT("R.DAT", 0, 16), 0);  // read only, deny all
    EXPECT_EQ(ndx::FLUSHDAT(0, -1), 6);           // EBADF: not open for writing
    EXPECT_EQ(ndx::CLOSEDAT(0), 6);
    EXPECT_EQ(ndx::FREEDAT(), 0);
    EXPECT_EQ(ndx::CLOSEDAT(0), ndx::kNotOpen);
}

}  // namespace
}  // namespace ndx_test
