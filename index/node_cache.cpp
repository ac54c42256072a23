/*
 * Keeps block copies in sets of two, picked by node number modulo 1,000. Gets and puts copy whole
 * blocks, so no caller holds a pointer into the cache. After a disk change the node needs a put or
 * a drop, or gets return old bytes.
 */
#include "index/node_cache.h"

#include <cstring>

#include "index/index_format.h"

namespace ndx {
namespace {

std::uint8_t* block_of(NodeCache& c, int set, int way) {
    return c.blocks.get() + (static_cast<std::size_t>(set) * NodeCache::kWays + way) * kBlockSize;
}

}  // namespace

bool cache_get(NodeCache& c, std::uint32_t n, std::uint8_t* out) {
    if (!c.slots) return false;
    int set = static_cast<int>(n % NodeCache::kSets);
    auto& s = c.slots[set];
    for (int way = 0; way < NodeCache::kWays; ++way) {
        if (s.node[way] == n) {
            std::memcpy(out, block_of(c, set, way), kBlockSize);
            s.newest = static_cast<std::uint8_t>(way);
            return true;
        }
    }
    return false;
}

void cache_put(NodeCache& c, std::uint32_t n, const std::uint8_t* block) {
    if (!c.slots) {
        c.slots = std::make_unique<NodeCache::Slot[]>(NodeCache::kSets);  // zero: node 0 never cached
        c.blocks = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(NodeCache::kSets) *
                                                    NodeCache::kWays * kBlockSize);
    }
    int set = static_cast<int>(n % NodeCache::kSets);
    auto& s = c.slots[set];
    // A held node is overwritten in place, so it never fills both ways. From empty, 5 takes way 1,
    // 1005 way 0, and 2005 then replaces 5.
    int way = s.node[0] == n ? 0 : s.node[1] == n ? 1 : 1 - s.newest;
    s.node[way] = static_cast<std::uint16_t>(n);
    s.newest = static_cast<std::uint8_t>(way);
    std::memcpy(block_of(c, set, way), block, kBlockSize);
}

void cache_drop(NodeCache& c, std::uint32_t n) {
    if (!c.slots) return;
    auto& s = c.slots[n % NodeCache::kSets];
    // Zero empties the way; newest stays, so the next put may still replace the other one.
    for (auto& node : s.node)
        if (node == n) node = 0;
}

void cache_release(NodeCache& c) {
    c.slots.reset();
    c.blocks.reset();
}

}  // namespace ndx
