#pragma once
// A window of clean data-file bytes for reading records in file order: when a
// record follows the one read before it, one read fetches the records after
// it too, and the next ones come from memory. The read ahead starts small and
// doubles while the reads stay in order, so a walk that reads a few records
// in order from each of many places (a job's lines, found by date) does not
// fetch a whole window for each; and while the read after each jump goes on
// in order, the jump itself fetches the first few records ahead. Writes still
// go to the file at once and are copied into the window, so it always
// matches the disk.
#include <cstdint>
#include <memory>

#include "base/status.h"

namespace keyfile {

struct RecordWindow {
    static constexpr std::uint32_t kBytes = 16 * 1024;
    static constexpr std::uint32_t kFirstReadAhead = 512;
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint32_t read_ahead = kFirstReadAhead;  // what the next fetch in order takes
    bool jumped = false;                         // the last read was not in order
    bool jumps_go_on = false;                    // the read after the last jump was in order
    std::uint64_t start = 0;
    std::uint32_t length = 0;     // 0: the window holds nothing
    std::uint64_t next_read = 0;  // file offset just after the last record read
};

// Reads n bytes at pos of the file behind handle (size bytes long) through the window.
[[nodiscard]] base::Status window_read(RecordWindow& w, int handle, std::uint64_t size, std::uint64_t pos,
                                       void* buf, std::size_t n);
// Keeps the window in step with a write of n bytes at pos; ok tells whether the write succeeded.
void window_wrote(RecordWindow& w, std::uint64_t pos, const void* buf, std::size_t n, bool ok);

}  // namespace keyfile
