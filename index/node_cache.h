#pragma once
// A bounded cache of clean nodes for one index file: copies of blocks exactly
// as they lie on disk, so it changes which reads happen, never what is written.
// Two-way set associative, 2,000 nodes (1,024,000 bytes) at most, allocated on
// first use whatever the size of the file.
#include <cstdint>
#include <memory>

namespace ndx {

struct NodeCache {
    static constexpr int kSets = 1000;
    static constexpr int kWays = 2;
    struct Slot {
        std::uint16_t node[kWays];
        std::uint8_t newest;  // the way used last, kept on a miss
    };
    std::unique_ptr<Slot[]> slots;
    std::unique_ptr<std::uint8_t[]> blocks;  // kSets * kWays blocks of 512 bytes
};

static_assert(NodeCache::kSets * NodeCache::kWays * (512 + 2) + NodeCache::kSets <= 1024 * 1024,
              "a file's node cache stays within 1 MiB");

// Copies node n into out when held; false otherwise.
bool cache_get(NodeCache& c, std::uint32_t n, std::uint8_t* out);
// Remembers the disk contents of node n.
void cache_put(NodeCache& c, std::uint32_t n, const std::uint8_t* block);
// Forgets node n (its disk contents are no longer known).
void cache_drop(NodeCache& c, std::uint32_t n);
void cache_release(NodeCache& c);

}  // namespace ndx
