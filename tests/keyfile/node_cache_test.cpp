// The node cache must give back exactly the last contents put for a node, or
// nothing: never an older image, never a neighbour's bytes, whatever the
// block holds and however often the ring comes round.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "keyfile/index_format.h"
#include "keyfile/node_cache.h"
#include "keyfile/node_cache_image.h"

namespace keyfile_test {
namespace {

using keyfile::Block;

int capacity(int k) { return (keyfile::kBlockSize - 3) / keyfile::entry_width(k); }

// A node of c entries whose keys share at least `shared` leading bytes (all
// k of them only when there is one key), ascending; pointers zero (a leaf)
// unless branch is set.
Block make_node(int k, int c, int shared, bool branch, std::mt19937& rng) {
    if (c > 1) shared = std::min(shared, k - 1);
    Block b{};
    int e = keyfile::entry_width(k);
    std::vector<std::string> keys;
    std::string head(static_cast<std::size_t>(shared), static_cast<char>('A' + rng() % 3));
    while (static_cast<int>(keys.size()) < c) {
        std::string key = head;
        while (static_cast<int>(key.size()) < k) key += static_cast<char>(rng() % 4 == 0 ? 0 : rng() % 256);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    keyfile::set_node_count(b.data(), c);
    for (int i = 0; i < c; ++i) {
        std::copy(keys[i].begin(), keys[i].end(), b.begin() + keyfile::key_offset(i, e));
        base::put24(b.data() + keyfile::key_offset(i, e) + k, static_cast<std::uint32_t>(rng() % 0x1000000));
    }
    if (branch)
        for (int s = 0; s <= c; ++s)
            keyfile::set_left_pointer(b.data(), s, e, static_cast<std::uint32_t>(rng() % 65534 + 1));
    return b;
}

// Any of the blocks an index file can hold, sound or damaged.
Block any_block(int k, std::mt19937& rng) {
    int c = static_cast<int>(rng() % (capacity(k) + 1));
    int shared = static_cast<int>(rng() % (k + 1));
    switch (rng() % 8) {
        case 0:
            return make_node(k, c, shared, true, rng);
        case 1: {  // a free block: the link, then zeros
            Block b{};
            base::put16(b.data(), static_cast<std::uint32_t>(rng() % 65535));
            return b;
        }
        case 2: {  // a leaf with a stray byte after its used part
            Block b = make_node(k, c, shared, false, rng);
            int from = keyfile::node_used_bytes(c, keyfile::entry_width(k));
            if (from < keyfile::kBlockSize) b[from + rng() % (keyfile::kBlockSize - from)] = 1;
            return b;
        }
        case 3: {  // noise, counts above the capacity among it
            Block b;
            for (auto& x : b) x = static_cast<std::uint8_t>(rng());
            return b;
        }
        default:
            return make_node(k, c, shared, false, rng);
    }
}

Block got(keyfile::NodeCache& c, std::uint32_t n, int k, bool& held) {
    Block out;
    out.fill(0xEE);  // a stale buffer: every byte must be written
    held = keyfile::cache_get(c, n, k, out.data());
    return out;
}

// Key length, and the cache's limit: the least (it grows little and comes
// round often), the default, and one with room for every node.
class NodeCacheModel : public ::testing::TestWithParam<std::tuple<int, std::uint32_t>> {};

constexpr std::uint32_t kRoomForAll = 8 * 1024 * 1024;

TEST_P(NodeCacheModel, GivesBackTheLastContentsOrNothing) {
    const auto [k, limit] = GetParam();
    keyfile::NodeCache cache{.limit = limit};
    std::map<std::uint32_t, Block> disk;
    std::mt19937 rng(static_cast<unsigned>(k) * 7919u);
    // More nodes than 1 MiB holds even packed, so images are replaced.
    const std::uint32_t nodes = 9000;
    int hits = 0, gets = 0;
    for (int step = 0; step < 60000; ++step) {
        std::uint32_t n = static_cast<std::uint32_t>(rng() % nodes + 1);
        unsigned what = static_cast<unsigned>(rng() % 10);
        if (what < 4) {
            disk[n] = any_block(k, rng);
            keyfile::cache_put(cache, n, k, disk[n].data());
            bool held = false;
            Block b = got(cache, n, k, held);
            ASSERT_TRUE(held) << "the image just put is the newest";
            ASSERT_TRUE(b == disk[n]) << "node " << n << " step " << step;
        } else if (what < 5) {
            keyfile::cache_drop(cache, n);
            bool held = true;
            got(cache, n, k, held);
            ASSERT_FALSE(held);
            disk.erase(n);
        } else {
            bool held = false;
            Block b = got(cache, n, k, held);
            ++gets;
            if (limit == kRoomForAll) {
                ASSERT_EQ(held, disk.count(n) == 1) << "node " << n << " step " << step;
            }
            if (!held) continue;
            ++hits;
            ASSERT_TRUE(disk.count(n)) << "node " << n << " was never put or was dropped";
            ASSERT_TRUE(b == disk[n]) << "node " << n << " step " << step;
        }
        ASSERT_LE(cache.held, cache.slot_count / 4 * 3);
        ASSERT_LE(keyfile::cache_bytes(cache), limit);
    }
    // The least limit holds a few hundred of the nodes: too few for a share.
    if (limit >= keyfile::NodeCache::kDefaultLimit) {
        EXPECT_GT(hits, gets / 20) << "the cache should hold a share of the nodes";
    }
    EXPECT_LT(hits, gets) << "some nodes were never put, or were dropped";
    keyfile::cache_release(cache);
    EXPECT_EQ(keyfile::cache_bytes(cache), 0u);
    EXPECT_EQ(cache.limit, limit);
}

INSTANTIATE_TEST_SUITE_P(KeyLengthsAndLimits, NodeCacheModel,
                         ::testing::Combine(::testing::Values(1, 7, 8, 17, 64),
                                            ::testing::Values(keyfile::NodeCache::kLeastLimit,
                                                              keyfile::NodeCache::kDefaultLimit,
                                                              kRoomForAll)));

// One node's contents change after it was cached, with other images put
// around it in between; each case is a change a packed image could get wrong.
struct Change {
    const char* what;
    int k;
    int c_before, shared_before;
    int c_after, shared_after;
    bool branch_after;
};

class NodeChange : public ::testing::TestWithParam<Change> {};

TEST_P(NodeChange, TheNewContentsComeBack) {
    const Change& ch = GetParam();
    std::mt19937 rng(5);
    keyfile::NodeCache cache;
    const std::uint32_t n = 77;
    Block before = make_node(ch.k, ch.c_before, ch.shared_before, false, rng);
    keyfile::cache_put(cache, n, ch.k, before.data());
    // Neighbours in the ring on both sides of the node's image.
    std::vector<Block> others;
    for (std::uint32_t m = 1; m <= 40; ++m) {
        others.push_back(make_node(ch.k, ch.c_before, ch.shared_before, false, rng));
        keyfile::cache_put(cache, n + m, ch.k, others.back().data());
    }
    Block after = make_node(ch.k, ch.c_after, ch.shared_after, ch.branch_after, rng);
    keyfile::cache_put(cache, n, ch.k, after.data());
    bool held = false;
    EXPECT_TRUE(got(cache, n, ch.k, held) == after) << ch.what;
    EXPECT_TRUE(held);
    for (std::uint32_t m = 1; m <= 40; ++m) {
        EXPECT_TRUE(got(cache, n + m, ch.k, held) == others[m - 1]) << ch.what << ": neighbour " << m;
        EXPECT_TRUE(held);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeChange,
                         ::testing::Values(Change{"grows past its room", 7, 2, 5, 30, 5, false},
                                           Change{"shrinks: the old tail must read as zero", 7, 40, 5, 3, 5,
                                                  false},
                                           Change{"its keys share fewer bytes", 7, 10, 6, 11, 1, false},
                                           Change{"its keys share more bytes", 7, 10, 0, 10, 6, false},
                                           Change{"turns into a branch node", 7, 10, 4, 10, 4, true},
                                           Change{"fills a block to its last bytes", 8, 3, 2, 39, 2, false},
                                           Change{"long keys, full", 64, 2, 10, 7, 20, false}),
                         [](const auto& param_info) { return "Case" + std::to_string(param_info.index); });

// Packing gives the block back byte for byte at every count, up to a full one.
TEST(NodeImage, EveryCountComesBackExactly) {
    std::mt19937 rng(11);
    for (int k : {1, 5, 7, 8, 13, 34, 64})
        for (int c = 0; c <= capacity(k); ++c)
            for (int shared : {0, k / 2, k}) {
                Block b = make_node(k, c, shared, false, rng);
                std::array<std::uint8_t, keyfile::kMostImageBytes + keyfile::kImageOvershoot> img{};
                int size = keyfile::pack_node(b.data(), k, img.data());
                ASSERT_LE(size, keyfile::kMostImageBytes);
                Block out;
                out.fill(0xEE);
                keyfile::unpack_node(img.data(), k, out.data());
                ASSERT_TRUE(out == b) << "k " << k << " c " << c << " shared " << shared;
            }
}

}  // namespace
}  // namespace keyfile_test
