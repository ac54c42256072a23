// The clean-node cache changes which reads happen, never what is written: the
// same requests give byte-identical files with and without it.
#include <random>
#include <string>
#include <vector>

#include "keyfile/node_cache.h"
#include "keyfile/node_cache_image.h"

#include "index_fixture.h"

namespace ndx_test {
namespace {

class CacheTest : public IndexTest {
protected:
    // Runs one fixed mix of requests on files of the given names; returns
    // every result (code, key, record) in order.
    std::vector<std::string> run_mix(const std::string& index, const std::string& data, bool cache,
                                     int key_length, int requests) {
        std::vector<std::string> results;
        ndx::reset_state();  // both runs start from the same buffers
        EXPECT_EQ(ndx::BTINIT(3, 2), 0);
        ndx::set_node_cache(cache);
        EXPECT_EQ(ndx::MAKENDX(index, key_length), 0);
        EXPECT_EQ(ndx::MAKEDAT(data, 109), 0);
        EXPECT_EQ(ndx::OPENNDX(index, 0, 18), 0);
        EXPECT_EQ(ndx::OPENDAT(data, 0, 18), 0);
        std::mt19937 rng(42);
        std::string key, rec;
        for (int i = 0; i < requests; ++i) {
            std::string k = key7(static_cast<int>(rng() % 30000));
            int rc = 0;
            switch (rng() % 6) {
                case 0:
                case 1:
                case 4: rc = ndx::ADDREC(0, 0, k, "record " + k); break;
                case 2: rc = ndx::DELREC(0, 0, k); break;
                case 3:
                    rc = ndx::GETEQ(0, 0, k, rec);
                    results.push_back(std::to_string(rc) + " " + rec);
                    rc = ndx::UPDREC(0, "again " + k);
                    break;
                default: rc = ndx::GETNEXT(0, 0, key, rec); break;
            }
            results.push_back(std::to_string(rc) + " " + key + " " + rec);
        }
        EXPECT_EQ(ndx::CLOSENDX(0), 0);
        EXPECT_EQ(ndx::CLOSEDAT(0), 0);
        return results;
    }

    // Ring bytes the images of every node of an index file would take.
    std::size_t image_bytes(const std::string& index, int key_length) {
        std::string file = bytes(index);
        std::size_t total = 0;
        for (std::size_t at = ndx::kBlockSize; at + ndx::kBlockSize <= file.size(); at += ndx::kBlockSize) {
            std::uint8_t img[ndx::kMostImageBytes + ndx::kImageOvershoot];
            int size = ndx::pack_node(reinterpret_cast<const std::uint8_t*>(file.data() + at), key_length, img);
            total += (4 + static_cast<std::size_t>(size) + ndx::NodeCache::kUnit - 1) / ndx::NodeCache::kUnit *
                     ndx::NodeCache::kUnit;
        }
        return total;
    }

    void expect_same_with_and_without(int key_length, int requests) {
        auto cached = run_mix("C.NDX", "C.DAT", true, key_length, requests);
        auto single = run_mix("S.NDX", "S.DAT", false, key_length, requests);
        ASSERT_EQ(cached.size(), single.size());
        for (std::size_t i = 0; i < cached.size(); ++i)
            ASSERT_EQ(cached[i], single[i]) << "result " << i << " differs with the cache";
        EXPECT_TRUE(bytes("C.NDX") == bytes("S.NDX"));
        EXPECT_TRUE(bytes("C.DAT") == bytes("S.DAT"));
        EXPECT_TRUE(ndx::check_index_file("C.NDX").empty());
    }
};

// Long keys: the index outgrows the cache, so images are replaced as it runs.
TEST_F(CacheTest, FilesAreTheSameWithAndWithoutTheCache) {
    expect_same_with_and_without(64, 60000);
    EXPECT_GT(image_bytes("C.NDX", 64), ndx::NodeCache::kRingBytes) << "the index should outgrow the cache";
}

// Short keys: leaves are packed, and each grows, shrinks and changes its
// shared leading bytes while it is cached.
TEST_F(CacheTest, PackedLeavesGiveTheSameResults) { expect_same_with_and_without(7, 40000); }

// Records read in file order come through the read-ahead window; what is
// written meanwhile must show in later reads.
TEST_F(CacheTest, RecordsReadInOrderSeeEveryWrite) {
    open_pair(7, 109);
    for (int i = 0; i < 600; ++i) ASSERT_EQ(ndx::ADDREC(0, 0, key7(i), "first " + key7(i)), 0);
    std::string key, rec;
    ASSERT_EQ(ndx::GETFIRST(0, 0, key, rec), 0);
    for (int i = 1; i < 600; ++i) {
        ASSERT_EQ(ndx::GETNEXT(0, 0, key, rec), 0);
        if (i % 3 == 0) {
            ASSERT_EQ(ndx::UPDREC(0, "second " + key), 0);
        }
    }
    // Rewrite records ahead of a walk, then walk them.
    for (int i = 300; i < 400; ++i) {
        ASSERT_EQ(ndx::GETEQ(0, 0, key7(i), rec), 0);
        ASSERT_EQ(ndx::UPDREC(0, "third " + key7(i)), 0);
    }
    ASSERT_EQ(ndx::DELREC(0, 0, key7(450)), 0);
    ASSERT_EQ(ndx::GETFIRST(0, 0, key, rec), 0);
    for (int i = 0; i < 600; ++i) {
        if (i == 450) continue;
        if (i > 0) {
            ASSERT_EQ(ndx::GETNEXT(0, 0, key, rec), 0);
        }
        std::string want = i >= 300 && i < 400 ? "third " : i % 3 == 0 && i > 0 ? "second " : "first ";
        EXPECT_EQ(rec.substr(0, want.size() + 7), want + key7(i)) << i;
    }
    // A record inside the window is rewritten, then read from it.
    ASSERT_EQ(ndx::GETEQ(0, 0, key7(10), rec), 0);
    ASSERT_EQ(ndx::GETEQ(0, 0, key7(11), rec), 0);
    ASSERT_EQ(ndx::GETEQ(0, 0, key7(15), rec), 0);
    ASSERT_EQ(ndx::UPDREC(0, "fourth"), 0);
    ASSERT_EQ(ndx::DELREC(0, 0, key7(14)), 0);
    for (int i = 12; i <= 15; ++i) ndx::READREC(0, i + 1, rec);
    EXPECT_EQ(rec.substr(0, 6), "fourth");
    ASSERT_EQ(ndx::GETEQ(0, 0, key7(12), rec), 0);
    ASSERT_EQ(ndx::GETEQ(0, 0, key7(13), rec), 0);
    EXPECT_EQ(ndx::GETEQ(0, 0, key7(14), rec), ndx::kNotFound);
    ASSERT_EQ(ndx::GETEQ(0, 0, key7(15), rec), 0);
    EXPECT_EQ(rec.substr(0, 6), "fourth");
    ASSERT_EQ(ndx::READREC(0, 451, rec), 0);
    EXPECT_EQ(rec.substr(0, 3), std::string(3, '\0'));
    ASSERT_EQ(ndx::ADDREC(0, 0, "NEW", "reused"), 0);  // takes record 15, the last freed
    for (int i = 0; i < 3; ++i) ASSERT_EQ(ndx::GETEQ(0, 0, key7(11 + i), rec), 0);
    ASSERT_EQ(ndx::GETEQ(0, 0, "NEW", rec), 0);
    EXPECT_EQ(rec.substr(0, 6), "reused");
}

}  // namespace
}  // namespace ndx_test
