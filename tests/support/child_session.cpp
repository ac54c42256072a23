/*
 * Forks a second process with its own database session, so a test can have another session save
 * while its own is open. The child first sends a 32-bit length and a message, length 0 meaning it
 * joined. After that each 32-bit index sent down is answered by one 32-bit status. The saves
 * themselves are copied by the fork, so only their index crosses the pipe.
 */
#include "support/child_session.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "data/job_store.h"
#include "data/pg_store.h"

namespace test_support {

namespace {

bool write_all(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Joins partial reads until size bytes are in. End of file gives false, which is how serve learns
// that the parent has closed its end.
bool read_all(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The child: joins, says how that went, then makes each save asked for
// until the pipe closes.
[[noreturn]] void serve(const std::string& conninfo, const std::vector<ChildSession::Save>& saves, int in,
                        int out) {
    const data::PgOpenResult opened = data::open_pg_store(conninfo);
    const std::string said = opened.ok ? "" : opened.message;
    const std::uint32_t size = static_cast<std::uint32_t>(said.size());
    if (!write_all(out, &size, sizeof size) || !write_all(out, said.data(), said.size()) || !opened.ok) _exit(1);
    std::uint32_t n = 0;
    while (read_all(in, &n, sizeof n)) {
        const std::int32_t status = base::status_number(n < saves.size() ? saves[n]() : base::Status::kGeneralFailure);
        if (!write_all(out, &status, sizeof status)) break;
    }
    data::close_pg_store();
    // _exit skips the exit handlers and static destructors that the child inherited from the test
    // process.
    _exit(0);
}

}  // namespace

ChildSession::ChildSession(const std::string& conninfo, std::vector<Save> saves) {
    if (&data::job_store() == &data::pg_store()) {
        throw std::logic_error("ChildSession: start it before this process opens its own session");
    }
    int down[2];
    int up[2];
    if (pipe(down) != 0 || pipe(up) != 0) {
        problem_ = "no pipe";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // If the child kept its copy of down[1], its own read would never reach end of file.
        close(down[1]);
        close(up[0]);
        serve(conninfo, saves, down[0], up[1]);
    }
    close(down[0]);
    close(up[1]);
    to_child_ = down[1];
    from_child_ = up[0];
    std::uint32_t size = 0;
    if (pid_ < 0 || !read_all(from_child_, &size, sizeof size)) {
        problem_ = "the other session did not start";
        return;
    }
    problem_.resize(size);
    if (!read_all(from_child_, problem_.data(), size)) problem_ = "the other session did not say how it joined";
}

ChildSession::~ChildSession() {
    // Closing comes before waitpid: the child leaves its loop only when the pipe closes, so
    // waiting first would hang.
    if (to_child_ >= 0) close(to_child_);
    if (from_child_ >= 0) close(from_child_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

base::Status ChildSession::run(std::size_t n) {
    const std::uint32_t asked = static_cast<std::uint32_t>(n);
    std::int32_t status = 0;
    if (!problem_.empty() || !write_all(to_child_, &asked, sizeof asked) ||
        !read_all(from_child_, &status, sizeof status)) {
        return base::Status::kGeneralFailure;
    }
    return static_cast<base::Status>(status);
}

bool news_arrives() {
    pollfd p{data::job_book_news_descriptor(), POLLIN, 0};
    // A negative descriptor gives false at once, as poll would ignore it and wait the full 5000
    // ms.
    return p.fd >= 0 && poll(&p, 1, 5000) == 1;
}

}  // namespace test_support
