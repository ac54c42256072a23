/*
 * Forks a child that mounts a size-limited tmpfs over a fresh directory, runs the test body there
 * and sends one tagged message back through a pipe. The parent reads the pipe to its end, reaps
 * the child, removes the directory and turns the message into a SmallFsResult. Set-up that is
 * refused becomes a skip, while a child that leaves no report counts as a failure.
 */
#include "small_fs.h"

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace test_support {
namespace {

// The child's report: one letter (P pass, F failure, S skip) and a text.
void report(int fd, char kind, const std::string& text) {
    std::string msg = kind + text;
    const char* p = msg.data();
    std::size_t left = msg.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        // A signal may interrupt the write before a byte went out, so it is tried again; other
        // errors drop the rest of the report.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

[[noreturn]] void run_child(int fd, std::size_t size_kb, const std::string& dir,
                            const std::function<std::string(const std::filesystem::path&)>& body) {
    if (unshare(CLONE_NEWNS) != 0) {
        report(fd, 'S', std::string("no private mount namespace (unshare: ") + std::strerror(errno) + ")");
        _exit(0);
    }
    // A new mount namespace can still propagate mounts to the one it was copied from, so the whole
    // tree is made private first; otherwise the tmpfs could appear outside the child.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        report(fd, 'S', std::string("mounts cannot be made private: ") + std::strerror(errno));
        _exit(0);
    }
    std::string options = "size=" + std::to_string(size_kb) + "k,mode=0700";
    if (mount("smallfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        report(fd, 'S', std::string("tmpfs mount refused: ") + std::strerror(errno));
        _exit(0);
    }
    std::string failure;
    try {
        failure = body(dir);
    } catch (const std::exception& e) {
        failure = std::string("exception: ") + e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    report(fd, failure.empty() ? 'P' : 'F', failure);
    // _exit: the parent's test state and buffers are not the child's to flush.
    _exit(0);
}

}  // namespace

SmallFsResult run_on_small_fs(std::size_t size_kb,
                              const std::function<std::string(const std::filesystem::path& dir)>& body) {
    SmallFsResult result;
    if (geteuid() != 0) {
        result.skip_reason = "mounting a small tmpfs needs root";
        return result;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "smallfs.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so dir holds the real name afterwards.
    if (!mkdtemp(dir.data())) {
        result.skip_reason = std::string("no temporary directory: ") + std::strerror(errno);
        return result;
    }
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) {
        rmdir(dir.c_str());
        result.skip_reason = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fd[0]);
        run_child(pipe_fd[1], size_kb, dir, body);
    }
    // The parent's copy of the write end has to go, or the read loop would never see end of file.
    close(pipe_fd[1]);
    std::string msg;
    char buf[4096];
    if (pid > 0) {
        // The pipe is emptied before waitpid: a child whose report exceeds the pipe's buffer would
        // otherwise block in write while the parent waits for it to exit.
        for (;;) {
            ssize_t n = read(pipe_fd[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            msg.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(pipe_fd[0]);
    int status = 0;
    bool waited = pid > 0 && waitpid(pid, &status, 0) == pid;
    // The mount lived only in the child's namespace: the directory is empty here.
    rmdir(dir.c_str());

    if (pid < 0) {
        result.skip_reason = std::string("fork: ") + std::strerror(errno);
        return result;
    }
    if (!msg.empty() && msg[0] == 'S') {
        result.skip_reason = msg.substr(1);
        return result;
    }
    // From here the run counts even without a report, so a crash in the body fails the test
    // instead of skipping it.
    result.ran = true;
    if (!msg.empty() && msg[0] == 'P') return result;
    if (!msg.empty() && msg[0] == 'F')
        result.failure = msg.substr(1);
    else if (waited && WIFSIGNALED(status))
        result.failure = "the test body died of signal " + std::to_string(WTERMSIG(status));
    else
        result.failure = "the test body ended without a report";
    return result;
}

}  // namespace test_support
