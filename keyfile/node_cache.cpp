#include "keyfile/node_cache.h"

#include <bit>
#include <cassert>
#include <cstring>

#include "base/byte_order.h"
#include "keyfile/node_cache_image.h"

namespace keyfile {
namespace {

static_assert(NodeCache::kSlack >= kImageOvershoot, "word copies stay inside the ring");

// A ring entry: node number (0 once forgotten), length in units, then the image.
constexpr std::uint32_t kEntryHead = 4;
constexpr std::uint32_t kMask = NodeCache::kSlots - 1;
constexpr int kShift = 32 - std::countr_zero(NodeCache::kSlots);

std::uint32_t home(std::uint32_t n) { return (n * 0x9E3779B1u) >> kShift; }

// The slot of node n, or -1.
int find(const NodeCache& c, std::uint32_t n) {
    for (std::uint32_t i = home(n);; i = (i + 1) & kMask) {
        std::uint32_t s = c.slots[i];
        if (s == 0) return -1;
        if (s >> 16 == n) return static_cast<int>(i);
    }
}

std::uint8_t* entry_of(NodeCache& c, std::uint32_t slot) {
    return c.ring.get() + (c.slots[slot] & 0xFFFF) * NodeCache::kUnit;
}

// Empties slot i, moving later slots of the same run back so that every
// node stays reachable from its home slot.
void clear_slot(NodeCache& c, std::uint32_t i) {
    assert(c.held > 0 && c.slots[i] != 0);
    for (std::uint32_t j = (i + 1) & kMask; c.slots[j] != 0; j = (j + 1) & kMask) {
        std::uint32_t h = home(c.slots[j] >> 16);
        if (((j - h) & kMask) >= ((j - i) & kMask)) {
            c.slots[i] = c.slots[j];
            i = j;
        }
    }
    c.slots[i] = 0;
    --c.held;
}

void forget(NodeCache& c, int slot) {
    base::put16(entry_of(c, static_cast<std::uint32_t>(slot)), 0);
    clear_slot(c, static_cast<std::uint32_t>(slot));
}

void drop_oldest(NodeCache& c) {
    assert(c.images > 0);
    std::uint8_t* e = c.ring.get() + c.tail;
    if (std::uint32_t n = base::get16(e); n != 0) clear_slot(c, static_cast<std::uint32_t>(find(c, n)));
    c.tail += base::get16(e + 2) * NodeCache::kUnit;
    if (--c.images == 0)
        c.head = c.tail = 0;
    else if (c.head < c.tail && c.tail == c.wrap_end)
        c.tail = 0;
}

// Room for bytes at the head of the ring, dropping the oldest images until it
// is free. Images lie in [tail, head), or in [tail, wrap_end) and [0, head)
// once head has gone back to 0; head never catches up with tail.
std::uint32_t make_room(NodeCache& c, std::uint32_t bytes) {
    assert(bytes % NodeCache::kUnit == 0 && bytes < NodeCache::kRingBytes);
    while (c.held >= NodeCache::kMostImages) drop_oldest(c);
    for (;;) {
        if (c.head >= c.tail) {
            if (c.head + bytes <= NodeCache::kRingBytes) break;
            if (bytes < c.tail) {
                c.wrap_end = c.head;
                c.head = 0;
                break;
            }
        } else if (c.head + bytes < c.tail) {
            break;
        }
        drop_oldest(c);
    }
    std::uint32_t at = c.head;
    c.head += bytes;
    ++c.images;
    assert(c.head <= NodeCache::kRingBytes && c.held < NodeCache::kMostImages);
    return at;
}

}  // namespace

bool cache_get(NodeCache& c, std::uint32_t n, int k, std::uint8_t* out) {
    if (!c.slots) return false;
    int slot = find(c, n);
    if (slot < 0) return false;
    unpack_node(entry_of(c, static_cast<std::uint32_t>(slot)) + kEntryHead, k, out);
    return true;
}

void cache_put(NodeCache& c, std::uint32_t n, int k, const std::uint8_t* block) {
    std::uint8_t img[kMostImageBytes + kImageOvershoot];
    // A node number fits the high half of a slot; 0 marks an empty one.
    assert(n >= 1 && n <= 0xFFFF);
    int size = pack_node(block, k, img);
    assert(size >= 1 && size <= kMostImageBytes);
    if (!c.slots) {
        c.slots = std::make_unique<std::uint32_t[]>(NodeCache::kSlots);
        c.ring = std::make_unique<std::uint8_t[]>(NodeCache::kRingBytes + NodeCache::kSlack);
    }
    std::uint32_t units =
        (kEntryHead + static_cast<std::uint32_t>(size) + NodeCache::kUnit - 1) / NodeCache::kUnit;
    if (int slot = find(c, n); slot >= 0) {
        std::uint8_t* e = entry_of(c, static_cast<std::uint32_t>(slot));
        if (base::get16(e + 2) >= units) {
            std::memcpy(e + kEntryHead, img, static_cast<std::size_t>(size));
            return;
        }
        forget(c, slot);  // its room comes back when the ring comes round
    }
    std::uint32_t at = make_room(c, units * NodeCache::kUnit);
    std::uint8_t* e = c.ring.get() + at;
    base::put16(e, n);
    base::put16(e + 2, units);
    std::memcpy(e + kEntryHead, img, static_cast<std::size_t>(size));
    std::uint32_t i = home(n);
    assert(c.held < NodeCache::kSlots);  // so the search for a free slot ends
    while (c.slots[i] != 0) i = (i + 1) & kMask;
    c.slots[i] = n << 16 | at / NodeCache::kUnit;
    ++c.held;
}

void cache_drop(NodeCache& c, std::uint32_t n) {
    if (!c.slots) return;
    if (int slot = find(c, n); slot >= 0) forget(c, slot);
}

void cache_release(NodeCache& c) { c = NodeCache{}; }

}  // namespace keyfile
