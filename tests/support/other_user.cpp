/*
 * Lets a test that runs as root do part of its work as a user without root's rights. The work runs
 * in a forked child that gives up its rights for good, and its answer returns through a pipe. When
 * the test is not root, the same calls run in place with the current user's ids.
 */
#include "other_user.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

}  // namespace

bool running_as_root() { return geteuid() == 0; }

uid_t unprivileged_uid() { return running_as_root() ? kNobody : geteuid(); }
gid_t unprivileged_gid() { return running_as_root() ? kNogroup : getegid(); }

void give_to_unprivileged_user(const std::string& path) {
    if (running_as_root() && chown(path.c_str(), kNobody, kNogroup) != 0) {
        throw std::runtime_error("chown failed: " + path);
    }
}

std::string as_unprivileged_user(const std::function<std::string()>& what) {
    if (!running_as_root()) return what();
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(fds[0]);
        std::string answer = "could not become the user nobody";
        // The order matters: once setuid has given up root, the groups could no longer be changed.
        // If a step fails, what is not run.
        if (setgroups(0, nullptr) == 0 && setgid(kNogroup) == 0 && setuid(kNobody) == 0) answer = what();
        const char* p = answer.data();
        // write may take only part of the answer, so the rest is sent again.
        for (std::size_t left = answer.size(); left > 0;) {
            const ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    // The read below ends only when no write end is left open.
    close(fds[1]);
    std::string out;
    char buf[4096];
    // Read to the end before waiting: a child whose answer is larger than the pipe holds would
    // otherwise block, and both would wait forever.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return out;
}

std::string unprivileged_command_prefix() {
    return running_as_root() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

}  // namespace test_support
