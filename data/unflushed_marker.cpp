#include "data/unflushed_marker.h"

#include <array>
#include <cstring>

#include "keyfile/journal.h"
#include "os/file_services.h"

namespace data {

using base::Status;

namespace {

// The mark's contents: a fixed 16 bytes, so that a rewrite is one write
// over the old bytes. "-" for no delete, else "delete " and the job number.
constexpr std::size_t kMarkBytes = 16;
constexpr std::string_view kDeleteWord = "delete ";

struct MarkState {
    bool made = false;        // this run made the mark since the last clean point
    std::string job_deleted;  // what the mark names
};
MarkState g_mark;

std::array<char, kMarkBytes> mark_text(const std::string& job_number) {
    std::array<char, kMarkBytes> out;
    out.fill(' ');
    const std::string text = job_number.empty() ? "-" : std::string(kDeleteWord) + job_number;
    std::memcpy(out.data(), text.data(), std::min(text.size(), kMarkBytes - 1));
    out[kMarkBytes - 1] = '\n';
    return out;
}

// Writes the mark (made when missing) and commits it and its directory entry.
Status write_mark(const std::string& job_number) {
    if (Status rc = os::create_new(kUnflushedMarkName); rc != Status::kOk && rc != Status::kDosFileExists) {
        return rc;
    }
    int fd = -1;
    std::uint64_t size = 0;
    if (Status rc = os::open_file(kUnflushedMarkName, 2, fd, size); rc != Status::kOk) return rc;
    const auto text = mark_text(job_number);
    Status rc = os::write_at(fd, 0, text.data(), text.size());
    if (rc == Status::kOk) rc = os::commit(fd);
    const Status closed = os::close_file(fd);
    if (rc == Status::kOk) rc = closed;
    if (rc == Status::kOk && !g_mark.made) rc = os::commit_directory_of(kUnflushedMarkName);
    if (rc == Status::kOk) {
        g_mark = {true, job_number};
    }
    return rc;
}

}  // namespace

Status mark_unflushed() { return g_mark.made || keyfile::journal_is_open() ? Status::kOk : write_mark(""); }

Status mark_job_delete(const std::string& job_number) {
    if (keyfile::journal_is_open()) return Status::kOk;
    return g_mark.made && g_mark.job_deleted == job_number ? Status::kOk : write_mark(job_number);
}

Status note_job_reused(const std::string& job_number) {
    if (keyfile::journal_is_open()) return Status::kOk;
    if (!g_mark.made) return write_mark("");
    return g_mark.job_deleted == job_number ? write_mark("") : Status::kOk;
}

Status end_unflushed_period() { return g_mark.made ? clear_unflushed_mark() : Status::kOk; }

Status clear_unflushed_mark() {
    const Status rc = os::delete_file(kUnflushedMarkName);
    if (rc != Status::kOk && rc != Status::kFileNotFound) return rc;
    g_mark = {};
    return Status::kOk;
}

bool unflushed_mark_present() {
    int fd = -1;
    std::uint64_t size = 0;
    if (os::open_file(kUnflushedMarkName, 0, fd, size) != Status::kOk) return false;
    // Opened only to see that it is there.
    base::ignore_status(os::close_file(fd));
    return true;
}

std::string marked_job_delete() {
    int fd = -1;
    std::uint64_t size = 0;
    if (os::open_file(kUnflushedMarkName, 0, fd, size) != Status::kOk) return "";
    std::array<char, kMarkBytes> text{};
    const Status rc =
        size >= kMarkBytes ? os::read_at(fd, 0, text.data(), text.size()) : Status::kShortTransfer;
    // The mark was only read.
    base::ignore_status(os::close_file(fd));
    const std::string_view s(text.data(), text.size());
    if (rc != Status::kOk || !s.starts_with(kDeleteWord)) return "";
    return std::string(s.substr(kDeleteWord.size(), 6));
}

void reset_unflushed_mark() { g_mark = {}; }

}  // namespace data
