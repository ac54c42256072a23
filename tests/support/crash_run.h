#pragma once
// Runs a body in a child process that is killed (SIGKILL, as a power cut or
// kill -9 ends a program) just before its n-th change of a file: the n-th
// write, create, delete, rename, link or commit that passes os/'s change
// hook. The parent looks at the files afterwards.
#include <cstdint>
#include <filesystem>
#include <functional>

namespace test_support {

enum class CrashOutcome {
    kKilled,    // the body reached its n-th change and was killed there
    kFinished,  // the body made fewer than n changes and ended
    kFailed,    // the body returned false, or the child died otherwise
};

CrashOutcome run_killed_at(std::int64_t n, const std::function<bool()>& body);

// The changes the body makes when nothing stops it (run in a child, so that
// the caller's files and state are as they were); -1 when it failed.
std::int64_t count_changes(const std::function<bool()>& body);

// Kills the body before each of its first changes in turn, one run per
// change, each on a fresh copy of the files of from in the current
// directory; after each kill recovers as the next start does (which must
// leave nothing out) and calls check on what the recovery left, under a
// trace naming the change. Stops at the first fatal failure.
void kill_at_every_change(const std::filesystem::path& from, std::int64_t changes,
                          const std::function<bool()>& body, const std::function<void()>& check);

}  // namespace test_support
