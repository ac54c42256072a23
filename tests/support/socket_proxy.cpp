/*
 * Relays bytes between clients of one unix socket and a server behind another, on one thread that
 * sleeps in poll. The constructor binds the listening socket and starts that thread. Callers steer
 * it through atomic flags and a byte written to a wake-up pipe, or through a text kept under a
 * lock. The list of live pairs has no lock, because only the thread touches it until the
 * destructor has joined it.
 */
#include "support/socket_proxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace test_support {

namespace {

sockaddr_un address_of(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The struct starts zeroed and its last byte is left out of the copy, so the path ends in a
    // zero byte.
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    return a;
}

int connect_to(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = address_of(path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Passes what can be read from one end to the other, keeping it in seen;
// false when the end read from is closed.
bool pass(int from, int to, std::string& seen) {
    char buffer[8192];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.assign(buffer, static_cast<std::size_t>(n));
    for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
        if (w <= 0) return false;
        done += w;
    }
    return true;
}

}  // namespace

SocketProxy::SocketProxy(const std::string& listen_path, const std::string& server_path)
    : server_path_(server_path) {
    // On an early return listener_ stays -1 and no thread starts, so listening() is false.
    if (::pipe(wake_) != 0) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::unlink(listen_path.c_str());
    const sockaddr_un a = address_of(listen_path);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        if (fd >= 0) ::close(fd);
        return;
    }
    listener_ = fd;
    // Started last, because run() polls listener_ and wake_ from its first round.
    thread_ = std::thread([this] { run(); });
}

SocketProxy::~SocketProxy() {
    stop_ = true;
    if (wake_[1] >= 0 && ::write(wake_[1], "x", 1) < 0) {
        // The thread looks at stop_ on its next wake-up in any case.
    }
    // Joined before the lists are walked, since run() changes pairs_ and kept_ without a lock.
    if (thread_.joinable()) thread_.join();
    for (const Pair& p : pairs_) {
        ::close(p.client);
        ::close(p.server);
    }
    for (int fd : kept_) ::close(fd);
    for (int fd : {listener_, wake_[0], wake_[1]}) {
        if (fd >= 0) ::close(fd);
    }
}

void SocketProxy::cut_clients() {
    cut_ = true;
    // cut_ is set before the byte is written, so the woken thread finds it. Call this only while
    // listening() is true: the wait below ends when run() clears cut_.
    if (::write(wake_[1], "x", 1) < 0) return;
    // Done once the thread has taken the cut.
    while (cut_) std::this_thread::yield();
}

void SocketProxy::cut_clients_after(const std::string& text) {
    const std::lock_guard<std::mutex> hold(cut_after_lock_);
    cut_after_ = text;
}

void SocketProxy::cut_now() {
    for (const Pair& p : pairs_) {
        ::close(p.client);
        kept_.push_back(p.server);
    }
    pairs_.clear();
}

void SocketProxy::run() {
    while (!stop_) {
        // Pair i has its client at slot 2 + 2 * i and its server at 3 + 2 * i, so pair 1 is at 4
        // and 5. New pairs are added after the walk below, which keeps the indexes in step.
        std::vector<pollfd> polled = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        for (const Pair& p : pairs_) {
            polled.push_back({p.client, POLLIN, 0});
            polled.push_back({p.server, POLLIN, 0});
        }
        if (::poll(polled.data(), polled.size(), -1) < 0) continue;
        if (polled[1].revents) {
            char drained[16];
            if (::read(wake_[0], drained, sizeof drained) < 0) continue;
            if (cut_) {
                cut_now();
                cut_ = false;
            }
            continue;
        }
        std::vector<Pair> still;
        bool cut_after_this = false;
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            const Pair p = pairs_[i];
            const pollfd& c = polled[2 + 2 * i];
            const pollfd& s = polled[3 + 2 * i];
            std::string sent;
            std::string answered;
            const bool open = (!c.revents || pass(p.client, p.server, sent)) &&
                              (!s.revents || pass(p.server, p.client, answered));
            if (open) {
                still.push_back(p);
            } else {
                ::close(p.client);
                ::close(p.server);
            }
            const std::lock_guard<std::mutex> hold(cut_after_lock_);
            // sent holds one read of at most 8192 bytes, and the text is looked for within it.
            if (!cut_after_.empty() && sent.find(cut_after_) != std::string::npos) {
                cut_after_.clear();
                cut_after_this = true;
            }
        }
        pairs_ = still;
        // Cuts every pair, not just the sender's, before another poll can bring the answer.
        if (cut_after_this) cut_now();
        if (polled[0].revents) {
            const int client = ::accept(listener_, nullptr, nullptr);
            const int server = client >= 0 ? connect_to(server_path_) : -1;
            if (server >= 0) {
                pairs_.push_back({client, server});
            } else if (client >= 0) {
                ::close(client);
            }
        }
    }
}

}  // namespace test_support
