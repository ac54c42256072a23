#pragma once
// A bounded cache of clean nodes for one index file: it holds what each block
// is on disk, so it changes which reads happen, never what is written.
//
// Leaves, nearly all of a tree's nodes, are kept packed (node_cache_image.h),
// so that 1 MiB holds a 100,000-key index of 7-byte keys whole.
//
// Images lie one after another in a ring of 16-byte units, oldest replaced
// first; a table of slots (linear probing, at most three quarters full)
// finds a node's image. Both start small and double as images come, so the
// cache takes what the nodes read and written need, up to its limit: the
// ring, the table and the slack together stay within `limit` bytes.
#include <cstdint>
#include <memory>

namespace keyfile {

struct NodeCache {
    static constexpr std::uint32_t kUnit = 16;
    static constexpr std::uint32_t kSlack = 32;  // word copies may read past an image
    static constexpr std::uint32_t kFirstRingBytes = 64 * 1024;
    static constexpr std::uint32_t kFirstSlots = 1024;       // power of two
    static constexpr std::uint32_t kLeastLimit = 96 * 1024;  // the first ring and table
    static constexpr std::uint32_t kDefaultLimit = 1024 * 1024;
    static constexpr std::uint32_t kMostLimit = 1024 * 1024 * 1024;

    std::uint32_t limit = kDefaultLimit;  // bytes, kLeastLimit to kMostLimit
    // A slot: node number in the high half (0 = empty), ring unit in the low.
    std::unique_ptr<std::uint64_t[]> slots{};
    std::uint32_t slot_count = 0;          // power of two; 0 until first use
    std::unique_ptr<std::uint8_t[]> ring{};  // ring_bytes + kSlack
    std::uint32_t ring_bytes = 0;
    std::uint32_t head = 0;      // where the next image goes
    std::uint32_t tail = 0;      // the oldest image
    std::uint32_t wrap_end = 0;  // end of the images before head went back to 0
    std::uint32_t images = 0;    // in the ring, forgotten ones included
    std::uint32_t held = 0;      // found through the slots
};

// The bytes the cache has taken (ring, slack and table).
std::uint64_t cache_bytes(const NodeCache& c);

// Writes node n (key length k) into out (512 bytes) when held; false otherwise.
bool cache_get(NodeCache& c, std::uint32_t n, int k, std::uint8_t* out);
// Node n's block as it lies in the cache when held whole (branch nodes), so
// that a search reads it in place; nullptr otherwise. Valid until the next put.
const std::uint8_t* cache_whole(NodeCache& c, std::uint32_t n);
// Remembers block (512 bytes) as the disk contents of node n.
void cache_put(NodeCache& c, std::uint32_t n, int k, const std::uint8_t* block);
// Forgets node n (its disk contents are no longer known).
void cache_drop(NodeCache& c, std::uint32_t n);
// Forgets every node and gives the memory back; the limit stays.
void cache_release(NodeCache& c);

}  // namespace keyfile
