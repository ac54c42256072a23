/*
 * Kills a body of code with SIGKILL inside a forked child at a chosen change, so that the parent
 * can examine the files it leaves. The child installs a hook that counts the changes and raises
 * the signal when the count is reached. A caller measures the body with count_changes and hands
 * that number to kill_at_every_change, which copies, kills, recovers and checks once for each
 * position.
 */
#include "crash_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "job_dir.h"
#include "os/file_services.h"

namespace test_support {

namespace {

struct Counter {
    std::int64_t seen = 0;
    std::int64_t kill_at = -1;
};
Counter g_counter;

base::Status count_and_kill() {
    // Counts before it compares: with kill_at 3, two calls return kOk and the third ends the
    // process before that change is made. The count starts at 1, so a kill_at of -1 never matches.
    if (++g_counter.seen == g_counter.kill_at) raise(SIGKILL);
    return base::Status::kOk;
}

// exit status 0: finished; 1: failed; 2 + changes made, for counting.
int run_child(std::int64_t kill_at, const std::function<bool()>& body, int report_fd) {
    g_counter = {0, kill_at};
    os::set_change_hook(count_and_kill);
    const bool ok = body();
    os::set_change_hook(nullptr);
    if (report_fd >= 0) {
        const std::int64_t seen = g_counter.seen;
        if (write(report_fd, &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen)) return 1;
    }
    return ok ? 0 : 1;
}

}  // namespace

CrashOutcome run_killed_at(std::int64_t n, const std::function<bool()>& body) {
    const pid_t pid = fork();
    // _exit keeps the child from running the exit handlers and flushing the stdio buffers it
    // inherited from the test program.
    if (pid == 0) _exit(run_child(n, body, -1));
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return CrashOutcome::kFailed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return CrashOutcome::kKilled;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? CrashOutcome::kFinished : CrashOutcome::kFailed;
}

std::int64_t count_changes(const std::function<bool()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        _exit(run_child(-1, body, fds[1]));
    }
    // While the parent held this end open, the read below would never see end of file if the child
    // died without writing.
    close(fds[1]);
    std::int64_t seen = -1;
    if (read(fds[0], &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen)) seen = -1;
    close(fds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return seen;
}

void kill_at_every_change(const std::filesystem::path& from, std::int64_t changes,
                          const std::function<bool()>& body, const std::function<void()>& check) {
    const std::filesystem::path work = std::filesystem::current_path();
    for (std::int64_t n = 1; n <= changes; ++n) {
        SCOPED_TRACE("killed before change " + std::to_string(n) + " of " + std::to_string(changes));
        copy_dir_contents(from, work);
        ASSERT_EQ(run_killed_at(n, body), CrashOutcome::kKilled);
        ASSERT_EQ(recover_as_start_up(), "");
        check();
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace test_support
