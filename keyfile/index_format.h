#pragma once
// Index file layout. The file is a sequence of 512-byte blocks; block n lies at
// offset n * 512. Block 0 is the header, blocks 1 to 65534 are nodes. All
// integers little-endian; 24-bit fields are low word, then high byte.
//
// Header block (block 0):
//   off  width  field
//     0     1   signature "*" (0x2A); "U" (0x55) is accepted at open
//     1     2   root node (not consulted while the entry count is 1)
//     3     3   entry count, the sentinel included
//     6     2   first free node (head of the free-node chain; 0 = none)
//     8     2   next node number (taken from the end of the file)
//    10     1   key length k, 1 to 64
//    11     1   node capacity m (= 509 div (k + 5) at creation; read, never recomputed)
//    12    52   reserved, zero
//    64   448   filler: zero, except offsets 478-511: CR LF, 31-byte text, Ctrl-Z
// Only offsets 0-11 are rewritten after creation (flush and close).
//
// Node (entries numbered from 0, E = k + 5):
//   off          width  field
//     0             1   entry count c (a live node holds 1 to m)
//     1             2   p0: node of the keys below entry 0 (0 = empty subtree)
//     3 + i*E       k   key of entry i
//     3 + i*E + k   3   record number of entry i
//     3 + i*E + k+3 2   p(i+1): node of the keys between entries i and i+1
//     3 + c*E    rest   zero
// The pointer left of slot s lies at 1 + s*E, so p0 and every right pointer
// are reached by one formula.
// Free node: offsets 0-1 hold the next free node (0 ends the chain), 2-511 zero.
//
// Invariants: keys compare as unsigned bytes over all k bytes, ascending within
// a node, unique in the file; node 1 is the leftmost node and holds the
// sentinel (k zero bytes, record 0) at entry 0 for the life of the file; any
// pointer may be 0; a path from the root passes at most 10 nodes above a node;
// a node with 3 + m*E > 512 or a key length outside 1 to 64 is never used.
#include <array>
#include <cstdint>

#include "base/byte_order.h"

namespace keyfile {

constexpr int kBlockSize = 512;
constexpr int kIndexHeaderBytes = 12;   // the part rewritten at flush and close
constexpr int kIndexHeaderRecord = 64;  // header record written at creation
constexpr int kMaxKeyLength = 64;
constexpr std::uint32_t kMaxNode = 65534;
constexpr int kMaxDepth = 10;      // levels of the position path
constexpr int kIdentOffset = 478;  // CR LF, identification text, Ctrl-Z
inline constexpr char kIdentText[] = "Ledgerwick keyed index file 1.2";
static_assert(sizeof(kIdentText) - 1 == 31, "the identification text is 31 bytes");
static_assert(kIdentOffset + 2 + 31 + 1 == kBlockSize, "the identification ends the block");

using Block = std::array<std::uint8_t, kBlockSize>;

struct IndexHeader {
    std::uint8_t signature = 0;
    std::uint16_t root = 0;
    std::uint32_t entry_count = 0;
    std::uint16_t first_free = 0;
    std::uint16_t next_node = 0;
    std::uint8_t key_length = 0;
    std::uint8_t capacity = 0;
};

void encode_index_header(const IndexHeader& h, std::uint8_t* out);  // 12 bytes
IndexHeader decode_index_header(const std::uint8_t* in);            // 12 bytes

// The header a new index file with key length k starts with.
IndexHeader new_index_header(int key_length);

// Why a header read at open cannot be used, or nullptr: only the values that
// would make the engine reach outside a node are refused.
const char* index_header_fault(const IndexHeader& h);

// Node field access; E = k + 5 is the entry width.
inline int entry_width(int k) { return k + 5; }
inline int node_count(const std::uint8_t* b) { return b[0]; }
inline void set_node_count(std::uint8_t* b, int c) { b[0] = static_cast<std::uint8_t>(c); }
inline int key_offset(int slot, int e) { return 3 + slot * e; }
// Pointer left of slot s (p0 for s = 0, else the right pointer of entry s - 1).
inline std::uint16_t left_pointer(const std::uint8_t* b, int slot, int e) {
    return base::get16(b + 1 + slot * e);
}
inline void set_left_pointer(std::uint8_t* b, int slot, int e, std::uint32_t n) {
    base::put16(b + 1 + slot * e, n);
}
inline std::uint32_t entry_record(const std::uint8_t* b, int slot, int k) {
    return base::get24(b + key_offset(slot, k + 5) + k);
}
// Bytes used by a node of c entries; the rest of the block is zero on disk.
inline int node_used_bytes(int c, int e) { return 3 + c * e; }

}  // namespace keyfile
