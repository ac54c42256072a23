#pragma once
// Runs a test body on a tiny file system, so that writes fail with ENOSPC
// as on a full disk. The body runs in a child process with a private mount
// namespace in which a size-limited tmpfs covers a fresh directory; the
// mount dies with the child, so nothing is left mounted. Needs root (or the
// right to mount): otherwise the caller is told why, to skip the test:
//
//   SmallFsResult r = run_on_small_fs(64, [](const std::filesystem::path& dir) {
//       ...;
//       return std::string();  // "" for success, else what went wrong
//   });
//   if (!r.ran) GTEST_SKIP() << r.skip_reason;
//   EXPECT_EQ(r.failure, "");
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace test_support {

struct SmallFsResult {
    bool ran = false;
    std::string skip_reason;  // set when the machine does not allow the mount
    std::string failure;      // what the body returned, or how it died; "" on success
};

SmallFsResult run_on_small_fs(std::size_t size_kb,
                              const std::function<std::string(const std::filesystem::path& dir)>& body);

}  // namespace test_support
