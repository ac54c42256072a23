/*
 * Starts a cupsd of its own below a temporary directory, gives it queues that print into files,
 * and hands those files back as jobs. The constructor runs start, which checks what it needs, lays
 * out the directory, writes the configuration, spawns the daemon, waits for its answer and then
 * makes the queues. If a step returns false, stop clears up and reason_ keeps the explanation.
 * Afterwards the capture script writes into out, and next_job polls that directory, with taken_
 * remembering how far each queue has been read.
 */
#include "support/cups_server.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"

// POSIX leaves this declaration to the program. cupsd is spawned with the test's own environment.
extern char** environ;

namespace test_support {

namespace fs = std::filesystem;

namespace {

// The capture backend: URI capture:DIR. A job's bytes go to
// DIR/QUEUE-JOBID.prn, its document format and options (argument 5) to
// DIR/QUEUE-JOBID.options, each renamed into place once whole.
constexpr const char* kCaptureBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'file capture "Unknown" "Capture jobs to files"'; exit 0; fi
dir=${DEVICE_URI#capture:}
out="$dir/$PRINTER-$1"
printf '%s\n%s\n' "${CONTENT_TYPE:-}" "$5" > "$out.options.part" || exit 1
if [ -n "${6:-}" ]; then cat -- "$6" > "$out.prn.part" || exit 1
else cat > "$out.prn.part" || exit 1; fi
mv -f -- "$out.options.part" "$out.options"
mv -f -- "$out.prn.part" "$out.prn"
exit 0
)";

std::string first_line_of(const std::string& command) {
    const CommandRun r = run_command(command);
    // When the output has no newline, find gives npos and substr returns the whole of it. A failed
    // command gives "", which system_server_bin takes as the sign to use its default.
    return r.status == 0 ? r.output.substr(0, r.output.find('\n')) : "";
}

std::string find_cupsd() {
    // The sbin directories are often not on an ordinary user's PATH, so they are tried by name.
    for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/sbin"}) {
        const fs::path p = fs::path(dir) / "cupsd";
        if (::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return "";
}

// The system's helpers (daemon, filter ...) that cupsd runs from its ServerBin.
std::string system_server_bin() {
    const std::string configured = first_line_of("cups-config --serverbin 2>/dev/null");
    return configured.empty() ? "/usr/lib/cups" : configured;
}

void write_text(const fs::path& p, const std::string& text) { write_file(p, text); }

}  // namespace

CupsServer::CupsServer(const std::vector<std::string>& queues) {
    // A false return can leave a directory or a running daemon behind. stop removes both and sets
    // pid_ back to -1, so running() is false while reason_ still tells why.
    if (!start(queues)) {
        stop();
    }
}

CupsServer::~CupsServer() { stop(); }

std::string CupsServer::socket() const { return (dir_ / "run" / "cups.sock").string(); }

bool CupsServer::start(const std::vector<std::string>& queues) {
    if (::geteuid() != 0) {
        reason_ = "the private print server needs root (cupsd runs its capture backend as root)";
        return false;
    }
    const std::string cupsd = find_cupsd();
    if (cupsd.empty()) {
        reason_ = "cupsd is not installed (package cups-daemon; scripts/setup.sh installs it)";
        return false;
    }
    if (!have_program("lpadmin")) {
        reason_ = "lpadmin is not installed (package cups-client; scripts/setup.sh installs it)";
        return false;
    }
    const group* lp = ::getgrnam("lp");
    if (lp == nullptr) {
        reason_ = "there is no group lp for the print server's spool";
        return false;
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array. The short
    // prefix also matters for the socket: its path comes to 32 characters, and a unix socket
    // address holds only about 108.
    char pattern[] = "/tmp/lwcups.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        reason_ = "no temporary directory for the print server";
        return false;
    }
    dir_ = pattern;
    // mkdtemp creates the directory with mode 0700. Processes that do not run as root must be able
    // to pass through it to reach the spool.
    fs::permissions(dir_, fs::perms(0755));
    for (const char* sub : {"etc", "run", "cache", "spool/tmp", "log", "out", "bin/backend"}) {
        fs::create_directories(dir_ / sub);
    }
    for (const char* sub : {"spool", "spool/tmp", "cache"}) {
        // A user id of -1 leaves the owner as it is, so only the group changes.
        if (::chown((dir_ / sub).c_str(), static_cast<uid_t>(-1), lp->gr_gid) != 0) {
            reason_ = "the print server's spool could not be given to group lp";
            return false;
        }
    }
    // Group lp may pass through the spool but not list it. In spool/tmp it may create files, and
    // the sticky bit keeps members from removing each other's.
    fs::permissions(dir_ / "spool", fs::perms(0710));
    fs::permissions(dir_ / "spool" / "tmp", fs::perms(01770));
    const fs::path system_bin = system_server_bin();
    // backend is left out of this list on purpose of the layout: bin/backend is a real directory
    // holding only the capture script, so this server offers none of the system's devices. Helpers
    // that the system lacks are skipped.
    for (const char* sub : {"daemon", "filter", "notifier", "monitor", "driver", "cgi-bin"}) {
        if (fs::exists(system_bin / sub)) fs::create_directory_symlink(system_bin / sub, dir_ / "bin" / sub);
    }
    const fs::path backend = dir_ / "bin" / "backend" / "capture";
    // cupsd calls a backend without arguments to list its devices, and otherwise with the job
    // number first, the options fifth and perhaps a file name sixth. Without that name the job
    // arrives on standard input.
    write_text(backend, kCaptureBackend);
    // Owned by root and not readable by others: cupsd runs it as root.
    fs::permissions(backend, fs::perms(0700));

    const std::string d = dir_.string();
    write_text(dir_ / "etc" / "cups-files.conf",
               "ServerRoot " + d + "/etc\nServerBin " + d + "/bin\nStateDir " + d + "/run\nCacheDir " + d +
                   "/cache\nRequestRoot " + d + "/spool\nTempDir " + d + "/spool/tmp\nErrorLog " + d +
                   "/log/error_log\nAccessLog " + d + "/log/access_log\nPageLog " + d +
                   "/log/page_log\nPrintcap " + d + "/run/printcap\nSystemGroup root\nLogFileGroup root\n");
    // The socket is the only address listened on. With no authentication and a policy that denies
    // nothing, lpadmin can make queues without asking for a password.
    write_text(dir_ / "etc" / "cupsd.conf",
               "Listen " + socket() +
                   "\nLogLevel warn\nBrowsing Off\nBrowseLocalProtocols none\n"
                   "DefaultShared No\nDefaultAuthType None\nWebInterface No\n"
                   "PreserveJobHistory Yes\n"
                   "<Location />\n  Order allow,deny\n  Allow localhost\n</Location>\n"
                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                   "  </Limit>\n</Policy>\n");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = (dir_ / "log" / "cupsd.out").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the action that opens descriptor 1, since the actions run in the order they are
    // added. Standard error then shares the log that is quoted when cupsd ends early.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // In a session of its own the daemon does not get the terminal's signals, such as an interrupt
    // typed at the test; stop ends it instead.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    const std::string conf = (dir_ / "etc" / "cupsd.conf").string();
    const std::string files = (dir_ / "etc" / "cups-files.conf").string();
    // -f keeps cupsd in the foreground, so pid_ is the daemon itself. If it went into the
    // background, waitpid and kill would deal with a process that had already ended.
    std::vector<std::string> args = {cupsd, "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn. The list
    // has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, cupsd.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        reason_ = "cupsd could not be started";
        return false;
    }
    // Recorded before the waiting starts, so that stop can end the daemon if a later step fails.
    pid_ = pid;

    // Up to 5 seconds for the scheduler to answer; it usually takes 40 ms.
    for (int i = 0;; ++i) {
        // The socket is looked for first, which saves running lpstat while there is nothing to
        // connect to.
        if (fs::exists(socket()) &&
            admin("lpstat -r").output.find("scheduler is running") != std::string::npos) {
            break;
        }
        int status = 0;
        // WNOHANG returns 0 while the daemon lives. Once its number is returned it has been
        // reaped, and pid_ is cleared so that stop does not signal a number the system may have
        // given to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            reason_ = "cupsd ended at once: " + read_file(log);
            return false;
        }
        // 250 pauses of 20 ms make the 5 seconds; the time lpstat takes comes on top.
        if (i == 250) {
            reason_ = "cupsd did not answer within 5 seconds";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The part of the device URI before the colon names the backend to run, and the rest is the
    // directory the script writes to. -E after -p enables the queue and lets it accept jobs.
    for (const std::string& q : queues) {
        const CommandRun r =
            admin("lpadmin -p " + shell_quote(q) + " -E -v " + shell_quote("capture:" + d + "/out"));
        if (r.status != 0) {
            reason_ = "the queue " + q + " could not be made: " + r.output;
            return false;
        }
        taken_.emplace_back(q, 0);
    }
    return true;
}

void CupsServer::stop() {
    // Both halves test their own state, so the destructor's call after a failed start finds
    // nothing left to do.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        // Gives cupsd 250 pauses of 20 ms to end after SIGTERM, then kills it and waits without a
        // limit, so that no zombie remains. The directory is removed only after that, when the
        // daemon no longer writes to it.
        for (int i = 0; i < 250 && ::waitpid(pid_, &status, WNOHANG) != pid_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (i == 249) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
            }
        }
        pid_ = -1;
    }
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        dir_.clear();
    }
}

CommandRun CupsServer::admin(const std::string& command_line) const {
    // 2>&1 puts error messages into the output, where start takes them from when a queue cannot be
    // made.
    return run_command("CUPS_SERVER=" + shell_quote(socket()) + " " + command_line + " 2>&1");
}

std::optional<CapturedJob> CupsServer::next_job(const std::string& queue, std::chrono::milliseconds timeout) {
    auto it = std::find_if(taken_.begin(), taken_.end(), [&](const auto& t) { return t.first == queue; });
    // Only queues that start has made are listed, so an unknown name returns at once instead of
    // waiting for the time-out.
    if (it == taken_.end()) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Job numbers are given in order across the server: the queue's
        // next job is the one after those already taken, in number order.
        std::vector<std::pair<int, fs::path>> jobs;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_ / "out", ec)) {
            const std::string n = e.path().filename().string();
            if (n.rfind(queue + "-", 0) == 0 && e.path().extension() == ".prn" &&
                n.find(".part") == std::string::npos) {
                // stoi stops at the dot, so "12.prn" gives 12. Sorting by number puts job 9 before
                // job 10, which names sorted as text would not.
                jobs.emplace_back(std::stoi(n.substr(queue.size() + 1)), e.path());
            }
        }
        std::sort(jobs.begin(), jobs.end());
        // Captured files stay in place, so the count of jobs taken is also the index of the next
        // one. With jobs 3 and 7 on file and one taken, index 1 gives job 7.
        if (static_cast<int>(jobs.size()) > it->second) {
            const fs::path prn = jobs[static_cast<std::size_t>(it->second)].second;
            ++it->second;
            fs::path options = prn;
            options.replace_extension(".options");
            // The script moves the options into place before the bytes, so once the .prn file is
            // seen this file is there too. Its first line is the format and the rest the options;
            // empty options leave no newline after the trimming.
            std::string meta = read_file(options);
            while (!meta.empty() && meta.back() == '\n') meta.pop_back();
            const std::size_t nl = meta.find('\n');
            return CapturedJob{.bytes = read_file(prn),
                               .format = meta.substr(0, nl),
                               .options = nl == std::string::npos ? "" : meta.substr(nl + 1)};
        }
        // Checked after the directory has been read, so even a time-out of zero finds a job that
        // has already landed.
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace test_support
