#pragma once
// A private, throw-away print server for the printer port tests: cupsd run
// from a fresh temporary directory that holds everything it uses, reached on
// a unix socket there (CUPS_SERVER), with raw queues whose device is a small
// "capture" backend: each job's bytes land unchanged in a file, with the
// job's document format and options beside it. It needs root (cupsd runs
// the backend as root and keeps its files under root's rules) and the
// packages cups-daemon and cups-client; without them it does not start and
// says why, for the test to skip.
#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/run_command.h"

namespace test_support {

struct CapturedJob {
    std::string bytes;
    std::string format;   // the document format the queue was given
    std::string options;  // the job's options as the backend got them
};

class CupsServer {
public:
    explicit CupsServer(const std::vector<std::string>& queues);
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool running() const { return pid_ > 0; }
    // Why the server is not running; "" when it is.
    const std::string& not_running_reason() const { return reason_; }
    // The value for CUPS_SERVER: the server's unix socket.
    std::string socket() const;

    // The next job of the queue that has not been taken yet, once it has
    // landed; nothing after the time-out.
    std::optional<CapturedJob> next_job(const std::string& queue,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Runs a CUPS command line tool (cupsdisable, cupsreject, lpstat ...)
    // against this server.
    CommandRun admin(const std::string& command_line) const;

private:
    bool start(const std::vector<std::string>& queues);
    void stop();

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    std::string reason_;
    std::vector<std::pair<std::string, int>> taken_;  // jobs taken per queue
};

}  // namespace test_support
