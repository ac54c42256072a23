/*
 * Answers a read from the window when it covers every byte asked for. Otherwise it refills the
 * window from that position, or reads past it and leaves its contents alone. Writes must be
 * reported too, or later reads return stale bytes.
 */
#include "keyfile/record_window.h"

#include <algorithm>
#include <cstring>

#include "base/status.h"
#include "keyfile/file_access.h"

namespace keyfile {

using base::Status;
namespace {

bool holds(const RecordWindow& w, std::uint64_t pos, std::size_t n) {
    return w.length != 0 && pos >= w.start && pos + n <= w.start + w.length;
}

}  // namespace

Status window_read(RecordWindow& w, int handle, std::uint64_t size, std::uint64_t pos, void* buf,
                   std::size_t n) {
    const bool in_order = pos == w.next_read;
    w.next_read = pos + n;
    // Settled before the lookup, so a read answered from memory also decides whether the next jump
    // fetches ahead.
    if (w.jumped) w.jumps_go_on = in_order;
    w.jumped = !in_order;
    if (holds(w, pos, n)) {
        std::memcpy(buf, w.bytes.get() + (pos - w.start), n);
        return Status::kOk;
    }
    if (!in_order) w.read_ahead = RecordWindow::kFirstReadAhead;
    const std::uint32_t want = std::max<std::uint32_t>(w.read_ahead, static_cast<std::uint32_t>(n));
    std::uint64_t ahead = size > pos ? std::min<std::uint64_t>(size - pos, want) : 0;
    if ((!in_order && !w.jumps_go_on) || ahead < n || n > RecordWindow::kBytes) {
        return fa_read(handle, pos, buf, n);
    }
    if (!w.bytes) w.bytes = std::make_unique<std::uint8_t[]>(RecordWindow::kBytes);
    // Emptied first, as a failed read may leave the buffer partly overwritten.
    w.length = 0;
    if (Status rc = fa_read(handle, pos, w.bytes.get(), ahead); rc != Status::kOk) return rc;
    w.start = pos;
    w.length = static_cast<std::uint32_t>(ahead);
    // With 100-byte records from offset 0, 512 bytes come first, then 1024 from 500, where a
    // record crosses the end.
    w.read_ahead = std::min(w.read_ahead * 2, RecordWindow::kBytes);
    std::memcpy(buf, w.bytes.get(), n);
    return Status::kOk;
}

void window_wrote(RecordWindow& w, std::uint64_t pos, const void* buf, std::size_t n, bool ok) {
    if (w.length == 0 || pos >= w.start + w.length || pos + n <= w.start) return;
    if (!ok) {
        w.length = 0;  // what the file holds there is no longer known
        return;
    }
    // With the window starting at 1000, 100 bytes written at 950 copy only buf's last 50.
    std::uint64_t from = std::max(pos, w.start), to = std::min(pos + n, w.start + w.length);
    std::memcpy(w.bytes.get() + (from - w.start), static_cast<const std::uint8_t*>(buf) + (from - pos),
                to - from);
}

}  // namespace keyfile
