#pragma once
// A bounded cache of clean nodes for one index file: it holds what each block
// is on disk, so it changes which reads happen, never what is written.
//
// Leaves, nearly all of a tree's nodes, are kept packed (node_cache_image.h),
// so that 1 MiB holds a 100,000-key index of 7-byte keys whole.
//
// Images lie one after another in a ring of 16-byte units, oldest replaced
// first; a table of 8,192 slots finds a node's image. All of it, 1 MiB at
// most, is allocated on first use whatever the size of the file.
#include <cstdint>
#include <memory>

namespace keyfile {

struct NodeCache {
    static constexpr std::uint32_t kUnit = 16;
    static constexpr std::uint32_t kSlots = 8192;  // power of two
    static constexpr std::uint32_t kMostImages = kSlots / 4 * 3;
    static constexpr std::uint32_t kRingBytes = 1024 * 1024 - kSlots * 4 - 1024;
    static constexpr std::uint32_t kSlack = 32;  // word copies may read past an image
    // A slot: node number in the high half (0 = empty), ring unit in the low.
    std::unique_ptr<std::uint32_t[]> slots;
    std::unique_ptr<std::uint8_t[]> ring;  // kRingBytes + kSlack
    std::uint32_t head = 0;                // where the next image goes
    std::uint32_t tail = 0;                // the oldest image
    std::uint32_t wrap_end = 0;            // end of the images before head went back to 0
    std::uint32_t images = 0;              // in the ring, forgotten ones included
    std::uint32_t held = 0;                // found through the slots
};

static_assert(NodeCache::kRingBytes % NodeCache::kUnit == 0, "the ring is whole units");
static_assert(NodeCache::kRingBytes / NodeCache::kUnit <= 65536, "a unit number fits a slot's low half");
static_assert(NodeCache::kSlots * 4 + NodeCache::kRingBytes + NodeCache::kSlack + sizeof(NodeCache) <=
                  1024 * 1024,
              "a file's node cache stays within 1 MiB");

// Writes node n (key length k) into out (512 bytes) when held; false otherwise.
bool cache_get(NodeCache& c, std::uint32_t n, int k, std::uint8_t* out);
// Remembers block (512 bytes) as the disk contents of node n.
void cache_put(NodeCache& c, std::uint32_t n, int k, const std::uint8_t* block);
// Forgets node n (its disk contents are no longer known).
void cache_drop(NodeCache& c, std::uint32_t n);
void cache_release(NodeCache& c);

}  // namespace keyfile
