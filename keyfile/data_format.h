#pragma once
// Data file layout: a 32-byte header, then fixed-length records. Record n
// (1 <= n <= next record - 1) lies at 32 + (n - 1) * L. Integers little-endian,
// 24-bit fields low word first.
//
//   off  width  field
//     0     1   signature "S" (0x53)
//     1     2   record length L, 3 to 2048
//     3     3   live record count
//     6     3   first free record (head of the free-record chain; 0 = none)
//     9     3   next record number (one more than the highest ever used)
//    12     1   reserved (0)
//    13     3   current record (in-memory state; cleared at open)
//    16    16   reserved (0)
// The header is written whole at creation, flush and close.
//
// Free record: its first three bytes hold the next free record (0 ends the
// chain); bytes 3 to L - 1 keep their former contents. Invariants: live count
// + free-chain length = next record - 1; record numbers stay below 2^24.
#include <cstdint>

#include "base/byte_order.h"

namespace keyfile {

constexpr int kDataHeaderBytes = 32;
constexpr int kMinRecordLength = 3;
constexpr int kMaxRecordLength = 2048;
constexpr std::uint32_t kMaxRecord = 16'777'215;

struct DataHeader {
    std::uint8_t signature = 0;
    std::uint16_t record_length = 0;
    std::uint32_t live_count = 0;
    std::uint32_t first_free = 0;
    std::uint32_t next_record = 0;
    std::uint32_t current = 0;
};

void encode_data_header(const DataHeader& h, std::uint8_t* out);  // 32 bytes
// Reads the 32 bytes; the in-memory state (offsets 12-31) starts cleared.
DataHeader decode_data_header(const std::uint8_t* in);

DataHeader new_data_header(int record_length);

inline std::uint64_t record_offset(std::uint32_t r, int record_length) {
    return kDataHeaderBytes + static_cast<std::uint64_t>(r - 1) * static_cast<std::uint64_t>(record_length);
}

}  // namespace keyfile
