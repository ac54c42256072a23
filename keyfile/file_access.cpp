/*
 * Sends each file operation to the journal when it tracks the handle, and otherwise straight to
 * the operating system, so callers need not know which applies. Writes can also be held to a
 * growth allowance, one total shared by all handles.
 */
#include "keyfile/file_access.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/status.h"
#include "keyfile/journal.h"
#include "os/file_services.h"

namespace keyfile {

using base::Status;
namespace {

struct GrowthLimit {
    bool active = false;
    std::uint64_t left = 0;
};
GrowthLimit growth_limit;

// Charges the growth of one write against the test limit; false when it does not fit.
bool growth_fits(int handle, std::uint64_t end) {
    std::uint64_t size = 0;
    if (journal_tracks(handle)) {
        size = journal_file_size(handle);  // with the writes it holds
    } else {
        struct stat st {};
        if (fstat(handle, &st) != 0) return true;  // the write itself reports the fault
        size = static_cast<std::uint64_t>(st.st_size);
    }
    // Only bytes past the present end are charged. With a size of 1024, a write ending at 1536
    // costs 512; if 500 are left it is refused and nothing is deducted.
    std::uint64_t growth = end > size ? end - size : 0;
    if (growth > growth_limit.left) return false;
    growth_limit.left -= growth;
    return true;
}

}  // namespace

Status fa_create_new(std::string_view name) {
    if (name.empty()) return Status::kEmptyName;
    return os::create_new(name);
}

Status fa_open(std::string_view name, int mode, int& handle, std::uint64_t& size) {
    if (name.empty()) return Status::kEmptyName;
    return os::open_file(name, mode, handle, size);
}

Status fa_read(int handle, std::uint64_t pos, void* buf, std::size_t n) {
    return journal_tracks(handle) ? journal_read(handle, pos, buf, n) : os::read_at(handle, pos, buf, n);
}

Status fa_write(int handle, std::uint64_t pos, const void* buf, std::size_t n) {
    // Refused before a byte is written, with the status that report_change_failure words as a full
    // disk.
    if (growth_limit.active && !growth_fits(handle, pos + n)) return Status::kShortTransfer;
    return journal_tracks(handle) ? journal_write(handle, pos, buf, n) : os::write_at(handle, pos, buf, n);
}

// For a tracked handle this does nothing and reports success.
Status fa_commit(int handle) { return journal_tracks(handle) ? Status::kOk : os::commit(handle); }

Status fa_close(int handle) {
    // The journal lets go while the handle is still open. The close follows even if that failed,
    // and the earlier failure is the one returned.
    const Status released = journal_tracks(handle) ? journal_release(handle) : Status::kOk;
    const Status closed = os::close_file(handle);
    return released != Status::kOk ? released : closed;
}

// Shortens but never extends: a file of 2048 bytes cut to 1536 gives 1536, while a limit of 4096
// leaves it at 2048. The size goes back through size_now, from which run_request refreshes the
// data file's size.
Status fa_cut_to(int handle, std::uint64_t size, std::uint64_t& size_now) {
    if (journal_tracks(handle)) {
        size_now = std::min(size, journal_file_size(handle));
        return journal_cut(handle, size);
    }
    struct stat st {};
    if (fstat(handle, &st) != 0) return os::error_from_errno(errno);
    size_now = static_cast<std::uint64_t>(st.st_size);
    if (size_now <= size) return Status::kOk;
    const Status rc = os::cut_file(handle, size);
    if (rc == Status::kOk) size_now = size;
    return rc;
}

// Replaces whatever allowance was left rather than adding to it.
void fa_limit_growth(std::uint64_t bytes) { growth_limit = {true, bytes}; }
void fa_unlimit_growth() { growth_limit = {}; }

}  // namespace keyfile
