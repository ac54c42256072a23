/*
 * Checks the helper that runs a test body on a small file system of a given size in KB. The body
 * returns a text, empty for success, which comes back as the failure of the result; where the
 * helper could not run, the tests are skipped.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/small_fs.h"

namespace fs = std::filesystem;
using test_support::run_on_small_fs;
using test_support::SmallFsResult;

TEST(SmallFs, WritesFailWithNoSpaceOnceFull) {
    SmallFsResult r = run_on_small_fs(64, [](const fs::path& dir) -> std::string {
        struct statvfs st {};
        if (statvfs(dir.c_str(), &st) != 0) return "statvfs failed";
        if (st.f_blocks * st.f_frsize != 64 * 1024)
            return "size is " + std::to_string(st.f_blocks * st.f_frsize);
        int fd = open((dir / "big").c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) return "open failed";
        std::string block(4096, 'x');
        int err = 0;
        // The 100 blocks come to 400 KB, far more than the 64 KB available, so the loop must meet
        // the full disk; it stops at the first error.
        for (int i = 0; i < 100 && err == 0; ++i) {
            if (write(fd, block.data(), block.size()) < static_cast<ssize_t>(block.size())) err = errno;
        }
        close(fd);
        return err == ENOSPC ? "" : "no ENOSPC after 400 KB";
    });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
}

TEST(SmallFs, ReportsWhatTheBodyFound) {
    SmallFsResult r =
        run_on_small_fs(16, [](const fs::path& dir) -> std::string { return "looked in " + dir.string(); });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    ASSERT_EQ(r.failure.rfind("looked in ", 0), 0u) << r.failure;
    // The mount was private to the child and its directory is removed.
    EXPECT_FALSE(fs::exists(r.failure.substr(10)));
}

TEST(SmallFs, ABodyThatDiesIsAFailure) {
    // _exit ends the child before the body can return a text, whereas the exception below is
    // caught and its message passed back.
    SmallFsResult r = run_on_small_fs(16, [](const fs::path&) -> std::string { _exit(3); });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "the test body ended without a report");
    r = run_on_small_fs(16, [](const fs::path&) -> std::string { throw std::runtime_error("boom"); });
    EXPECT_EQ(r.failure, "exception: boom");
}
