/*
 * Runs another program and waits for it, either on the caller's own terminal or with its output
 * passed to a callback. Both entry points ignore the interrupt keys, start the child through spawn
 * and collect its exit code through wait_for. The captured form also sets up a pipe and reads it
 * to its end before waiting. Small guard classes release the system objects and restore the
 * signals on each return path.
 */
#include "os/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "os/file_services.h"

extern char** environ;

namespace os {

namespace {

// Ignores the terminal's interrupt keys in this process while a child runs,
// as system() does, and puts the old handlers back.
class IgnoreInterrupts {
public:
    // Has to exist before the child starts and last until the wait is over, or Ctrl-C meant for
    // the child could end this process too.
    IgnoreInterrupts() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &old_int_);
        sigaction(SIGQUIT, &ignore, &old_quit_);
    }
    ~IgnoreInterrupts() {
        sigaction(SIGINT, &old_int_, nullptr);
        sigaction(SIGQUIT, &old_quit_, nullptr);
    }
    IgnoreInterrupts(const IgnoreInterrupts&) = delete;
    IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

private:
    struct sigaction old_int_ {};
    struct sigaction old_quit_ {};
};

// The child starts with no blocked signal and the default action for the
// ones this process may ignore or catch.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attr_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // Ignored signals stay ignored across exec, so without SIGINT and SIGQUIT here the child
        // would inherit the ignoring set up by IgnoreInterrupts.
        for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH})
            sigaddset(&defaults, sig);
        posix_spawnattr_setsigdefault(&attr_, &defaults);
        // The mask and the default set take effect only when these flags name them.
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_{};
};

// Both ends of a pipe, each closed once.
class Pipe {
public:
    Pipe() {
        // O_CLOEXEC closes the original pipe ends in the child; the copies made by dup2 lack the
        // flag and survive.
        if (pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Pipe() {
        close_end(0);
        close_end(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool made() const { return fds_[0] >= 0; }
    int read_end() const { return fds_[0]; }
    int write_end() const { return fds_[1]; }
    // end is 0 for reading and 1 for writing. The -1 left behind makes a second call do nothing,
    // so the destructor may follow an early close.
    void close_end(int end) {
        if (fds_[end] >= 0) close(fds_[end]);
        fds_[end] = -1;
    }

private:
    int fds_[2] = {-1, -1};
};

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

base::Status spawn(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions,
                   pid_t& pid) {
    if (argv.empty() || argv.front().empty()) return base::Status::kFileNotFound;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers lead into argv's own strings, so argv must stay unchanged until the spawn
    // returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    SpawnAttributes attributes;
    // Searches PATH when the name has no slash, and returns the error number itself instead of
    // setting errno.
    const int err = posix_spawnp(&pid, args.front(), actions, attributes.get(), args.data(), environ);
    return err == 0 ? base::Status::kOk : error_from_errno(err);
}

base::Status wait_for(pid_t pid, int& exit_code) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return error_from_errno(errno);
    }
    // Without WUNTRACED, waitpid reports only ended children, so one that did not exit was killed
    // by a signal: SIGINT (2) gives 130.
    exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return base::Status::kOk;
}

// Pieces of up to 4096 bytes are passed on as they come and may break inside a line or character.
// A read error ends the loop just as the end of the output does.
void read_until_closed(int fd, const ProgramOutput& on_output) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            on_output(std::string_view(buffer, static_cast<std::size_t>(n)));
        } else if (n == 0 || errno != EINTR) {
            return;
        }
    }
}

}  // namespace

base::Status run_program(const std::vector<std::string>& argv, int& exit_code) {
    exit_code = 0;
    IgnoreInterrupts interrupts;
    pid_t pid = 0;
    // exit_code is still 0 when the spawn fails, so the caller has to look at the status first.
    if (base::Status rc = spawn(argv, nullptr, pid); rc != base::Status::kOk) return rc;
    return wait_for(pid, exit_code);
}

base::Status run_program_captured(const std::vector<std::string>& argv, int& exit_code,
                                  const ProgramOutput& on_output) {
    exit_code = 0;
    Pipe output;
    if (!output.made()) return error_from_errno(errno);
    FileActions actions;
    // With /dev/null as its input the child reads end of file at once and cannot wait for the
    // keyboard.
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), output.write_end(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), output.write_end(), STDERR_FILENO);
    IgnoreInterrupts interrupts;
    pid_t pid = 0;
    const base::Status spawned = spawn(argv, actions.get(), pid);
    // Only the child holds the writing end now, so the reads end when it does.
    output.close_end(1);
    if (spawned != base::Status::kOk) return spawned;
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, and
    // waiting first would then hang both.
    read_until_closed(output.read_end(), on_output);
    return wait_for(pid, exit_code);
}

}  // namespace os
