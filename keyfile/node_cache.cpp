#include "keyfile/node_cache.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#include "base/byte_order.h"
#include "keyfile/node_cache_image.h"

namespace keyfile {
namespace {

static_assert(NodeCache::kSlack >= kImageOvershoot, "word copies stay inside the ring");
static_assert(NodeCache::kFirstRingBytes % NodeCache::kUnit == 0, "the ring is whole units");
static_assert(NodeCache::kFirstRingBytes + NodeCache::kSlack + NodeCache::kFirstSlots * 8 <=
                  NodeCache::kLeastLimit,
              "the first ring and table fit the least limit");

// A ring entry: node number (0 once forgotten), length in units, then the image.
constexpr std::uint32_t kEntryHead = 4;
constexpr std::uint32_t kSlotBytes = sizeof(std::uint64_t);
// The largest entry: the head and a whole block's image, in units.
constexpr std::uint32_t kMostEntryBytes =
    (kEntryHead + kMostImageBytes + NodeCache::kUnit - 1) / NodeCache::kUnit * NodeCache::kUnit;

std::uint32_t mask(const NodeCache& c) { return c.slot_count - 1; }
std::uint32_t most_images(const NodeCache& c) { return c.slot_count / 4 * 3; }
std::uint32_t node_of(std::uint64_t slot) { return static_cast<std::uint32_t>(slot >> 32); }
std::uint32_t unit_of(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

std::uint32_t home(const NodeCache& c, std::uint32_t n) {
    return (n * 0x9E3779B1u) >> (32 - std::countr_zero(c.slot_count));
}

// The slot of node n, or -1.
int find(const NodeCache& c, std::uint32_t n) {
    for (std::uint32_t i = home(c, n);; i = (i + 1) & mask(c)) {
        const std::uint64_t s = c.slots[i];
        if (s == 0) return -1;
        if (node_of(s) == n) return static_cast<int>(i);
    }
}

std::uint8_t* entry_of(NodeCache& c, std::uint32_t slot) {
    return c.ring.get() + static_cast<std::size_t>(unit_of(c.slots[slot])) * NodeCache::kUnit;
}

void add_slot(NodeCache& c, std::uint32_t n, std::uint32_t at) {
    std::uint32_t i = home(c, n);
    assert(c.held < c.slot_count);  // so the search for a free slot ends
    while (c.slots[i] != 0) i = (i + 1) & mask(c);
    c.slots[i] = std::uint64_t{n} << 32 | at / NodeCache::kUnit;
    ++c.held;
}

// Empties slot i, moving later slots of the same run back so that every
// node stays reachable from its home slot.
void clear_slot(NodeCache& c, std::uint32_t i) {
    assert(c.held > 0 && c.slots[i] != 0);
    for (std::uint32_t j = (i + 1) & mask(c); c.slots[j] != 0; j = (j + 1) & mask(c)) {
        const std::uint32_t h = home(c, node_of(c.slots[j]));
        if (((j - h) & mask(c)) >= ((j - i) & mask(c))) {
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

// Lays the images still held into a new ring and table of the given sizes,
// oldest first from the ring's start; forgotten images are left behind.
void relay(NodeCache& c, std::uint32_t ring_bytes, std::uint32_t slot_count) {
    NodeCache old = std::move(c);
    c = NodeCache{.limit = old.limit};
    c.ring = std::make_unique<std::uint8_t[]>(ring_bytes + NodeCache::kSlack);
    c.ring_bytes = ring_bytes;
    c.slots = std::make_unique<std::uint64_t[]>(slot_count);
    c.slot_count = slot_count;
    const auto move_images = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t at = from; at < to;) {
            const std::uint8_t* e = old.ring.get() + at;
            const std::uint32_t bytes = base::get16(e + 2) * NodeCache::kUnit;
            if (const std::uint32_t n = base::get16(e); n != 0) {
                std::memcpy(c.ring.get() + c.head, e, bytes);
                add_slot(c, n, c.head);
                c.head += bytes;
                ++c.images;
            }
            at += bytes;
        }
    };
    if (old.images > 0 && old.head > old.tail) {
        move_images(old.tail, old.head);
    } else if (old.images > 0) {
        move_images(old.tail, old.wrap_end);
        move_images(0, old.head);
    }
    assert(c.held == old.held && c.head <= ring_bytes);
}

// The most ring bytes the limit leaves beside a table of slot_count slots.
std::uint32_t ring_room(const NodeCache& c, std::uint32_t slot_count) {
    const std::uint64_t table = std::uint64_t{slot_count} * kSlotBytes + NodeCache::kSlack;
    return table >= c.limit
               ? 0
               : static_cast<std::uint32_t>((c.limit - table) / NodeCache::kUnit * NodeCache::kUnit);
}

// A larger ring when the limit allows one: twice the size, or what is left.
bool grow_ring(NodeCache& c) {
    const std::uint32_t room = ring_room(c, c.slot_count);
    if (c.ring_bytes >= room) return false;
    relay(c, static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{c.ring_bytes} * 2, room)),
          c.slot_count);
    return true;
}

// A table of twice the slots when the ring still fits the limit beside it.
bool grow_table(NodeCache& c) {
    const std::uint32_t slots = c.slot_count * 2;
    if (c.ring_bytes > ring_room(c, slots)) return false;
    relay(c, c.ring_bytes, slots);
    return true;
}

// Room for bytes at the head of the ring: the ring or the table grown while
// the limit allows, else the oldest images dropped until it is free. Images
// lie in [tail, head), or in [tail, wrap_end) and [0, head) once head has
// gone back to 0; head never catches up with tail.
std::uint32_t make_room(NodeCache& c, std::uint32_t bytes) {
    assert(bytes % NodeCache::kUnit == 0 && bytes < c.ring_bytes);
    while (c.held >= most_images(c)) {
        if (!grow_table(c)) drop_oldest(c);
    }
    for (;;) {
        if (c.head >= c.tail) {
            if (c.head + bytes <= c.ring_bytes) break;
            if (grow_ring(c)) continue;
            if (bytes < c.tail) {
                c.wrap_end = c.head;
                c.head = 0;
                break;
            }
        } else if (c.head + bytes < c.tail) {
            break;
        } else if (grow_ring(c)) {
            continue;
        }
        drop_oldest(c);
    }
    std::uint32_t at = c.head;
    c.head += bytes;
    ++c.images;
    assert(c.head <= c.ring_bytes && c.held < most_images(c));
    return at;
}

}  // namespace

std::uint64_t cache_bytes(const NodeCache& c) {
    return c.slot_count == 0
               ? 0
               : std::uint64_t{c.ring_bytes} + NodeCache::kSlack + std::uint64_t{c.slot_count} * kSlotBytes;
}

bool cache_get(NodeCache& c, std::uint32_t n, int k, std::uint8_t* out) {
    if (!c.slots) return false;
    int slot = find(c, n);
    if (slot < 0) return false;
    unpack_node(entry_of(c, static_cast<std::uint32_t>(slot)) + kEntryHead, k, out);
    return true;
}

const std::uint8_t* cache_whole(NodeCache& c, std::uint32_t n) {
    if (!c.slots) return nullptr;
    int slot = find(c, n);
    if (slot < 0) return nullptr;
    const std::uint8_t* img = entry_of(c, static_cast<std::uint32_t>(slot)) + kEntryHead;
    return img[0] == kWholeImage ? img + 1 : nullptr;
}

void cache_put(NodeCache& c, std::uint32_t n, int k, const std::uint8_t* block) {
    std::uint8_t img[kMostImageBytes + kImageOvershoot];
    // A node number fits an entry's first two bytes; 0 marks a forgotten one.
    assert(n >= 1 && n <= 0xFFFF);
    int size = pack_node(block, k, img);
    assert(size >= 1 && size <= kMostImageBytes);
    if (!c.slots) {
        assert(c.limit >= NodeCache::kLeastLimit);
        relay(c, NodeCache::kFirstRingBytes, NodeCache::kFirstSlots);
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
    static_assert(kMostEntryBytes < NodeCache::kFirstRingBytes, "an image always fits the ring");
    std::uint32_t at = make_room(c, units * NodeCache::kUnit);
    std::uint8_t* e = c.ring.get() + at;
    base::put16(e, n);
    base::put16(e + 2, units);
    std::memcpy(e + kEntryHead, img, static_cast<std::size_t>(size));
    add_slot(c, n, at);
}

void cache_drop(NodeCache& c, std::uint32_t n) {
    if (!c.slots) return;
    if (int slot = find(c, n); slot >= 0) forget(c, slot);
}

void cache_release(NodeCache& c) { c = NodeCache{.limit = c.limit}; }

}  // namespace keyfile
