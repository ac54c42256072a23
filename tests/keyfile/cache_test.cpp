// The clean-node cache changes which reads happen, never what is written: the
// same requests give byte-identical files with and without it.
#include <random>
#include <string>
#include <vector>

#include "keyfile/node_cache.h"
#include "keyfile/node_cache_image.h"

#include "index_fixture.h"

using base::Status;

namespace keyfile_test {
namespace {

class CacheTest : public IndexTest {
protected:
    // Runs one fixed mix of requests on files of the given names; returns
    // every result (code, key, record) in order.
    std::vector<std::string> run_mix(const std::string& index, const std::string& data, bool cache,
                                     int key_length, int requests,
                                     std::uint32_t limit = keyfile::NodeCache::kDefaultLimit) {
        std::vector<std::string> results;
        keyfile::reset_index_manager();  // both runs start from the same buffers
        EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
        keyfile::set_node_cache(cache);
        keyfile::set_node_cache_limit(limit);
        EXPECT_EQ(keyfile::create_index(index, key_length), Status::kOk);
        EXPECT_EQ(keyfile::create_data(data, 109), Status::kOk);
        EXPECT_EQ(keyfile::open_index(index, 0, 18), Status::kOk);
        EXPECT_EQ(keyfile::open_data(data, 0, 18), Status::kOk);
        std::mt19937 rng(42);
        std::string key, rec;
        for (int i = 0; i < requests; ++i) {
            std::string k = key7(static_cast<int>(rng() % 30000));
            Status rc = Status::kOk;
            switch (rng() % 6) {
                case 0:
                case 1:
                case 4:
                    rc = keyfile::add_record(0, 0, k, "record " + k);
                    break;
                case 2:
                    rc = keyfile::delete_record(0, 0, k);
                    break;
                case 3:
                    rc = keyfile::find_equal(0, 0, k, rec);
                    results.push_back(base::to_string(rc) + " " + rec);
                    rc = keyfile::update_record(0, "again " + k);
                    break;
                default:
                    rc = keyfile::read_next(0, 0, key, rec);
                    break;
            }
            results.push_back(base::to_string(rc) + " " + key + " " + rec);
        }
        EXPECT_EQ(keyfile::close_index(0), Status::kOk);
        EXPECT_EQ(keyfile::close_data(0), Status::kOk);
        return results;
    }

    // Ring bytes the images of every node of an index file would take.
    std::size_t image_bytes(const std::string& index, int key_length) {
        std::string file = bytes(index);
        std::size_t total = 0;
        for (std::size_t at = keyfile::kBlockSize; at + keyfile::kBlockSize <= file.size();
             at += keyfile::kBlockSize) {
            std::uint8_t img[keyfile::kMostImageBytes + keyfile::kImageOvershoot];
            int size =
                keyfile::pack_node(reinterpret_cast<const std::uint8_t*>(file.data() + at), key_length, img);
            total += (4 + static_cast<std::size_t>(size) + keyfile::NodeCache::kUnit - 1) /
                     keyfile::NodeCache::kUnit * keyfile::NodeCache::kUnit;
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
        EXPECT_TRUE(keyfile::check_index_file("C.NDX").empty());
    }
};

// Long keys: the index outgrows the cache, so images are replaced as it runs.
TEST_F(CacheTest, FilesAreTheSameWithAndWithoutTheCache) {
    expect_same_with_and_without(64, 60000);
    EXPECT_GT(image_bytes("C.NDX", 64), keyfile::NodeCache::kDefaultLimit)
        << "the index should outgrow the cache";
}

// Whatever the cache's limit, from the least (the index outgrows it many
// times over) to room for the whole index, the files are the same.
TEST_F(CacheTest, FilesAreTheSameWhateverTheCacheLimit) {
    const auto single = run_mix("S.NDX", "S.DAT", false, 64, 30000);
    for (const std::uint32_t limit : {keyfile::NodeCache::kLeastLimit, 300u * 1024, 16u * 1024 * 1024}) {
        const std::string name = "L" + std::to_string(limit);
        const auto cached = run_mix(name + ".NDX", name + ".DAT", true, 64, 30000, limit);
        EXPECT_TRUE(cached == single) << "limit " << limit;
        EXPECT_TRUE(bytes(name + ".NDX") == bytes("S.NDX")) << "limit " << limit;
        EXPECT_TRUE(bytes(name + ".DAT") == bytes("S.DAT")) << "limit " << limit;
    }
}

// Short keys: leaves are packed, and each grows, shrinks and changes its
// shared leading bytes while it is cached.
TEST_F(CacheTest, PackedLeavesGiveTheSameResults) { expect_same_with_and_without(7, 40000); }

// Records read in file order come through the read-ahead window; what is
// written meanwhile must show in later reads.
TEST_F(CacheTest, RecordsReadInOrderSeeEveryWrite) {
    open_pair(7, 109);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(keyfile::add_record(0, 0, key7(i), "first " + key7(i)), Status::kOk);
    std::string key, rec;
    ASSERT_EQ(keyfile::read_first(0, 0, key, rec), Status::kOk);
    for (int i = 1; i < 600; ++i) {
        ASSERT_EQ(keyfile::read_next(0, 0, key, rec), Status::kOk);
        if (i % 3 == 0) {
            ASSERT_EQ(keyfile::update_record(0, "second " + key), Status::kOk);
        }
    }
    // Rewrite records ahead of a walk, then walk them.
    for (int i = 300; i < 400; ++i) {
        ASSERT_EQ(keyfile::find_equal(0, 0, key7(i), rec), Status::kOk);
        ASSERT_EQ(keyfile::update_record(0, "third " + key7(i)), Status::kOk);
    }
    ASSERT_EQ(keyfile::delete_record(0, 0, key7(450)), Status::kOk);
    ASSERT_EQ(keyfile::read_first(0, 0, key, rec), Status::kOk);
    for (int i = 0; i < 600; ++i) {
        if (i == 450) continue;
        if (i > 0) {
            ASSERT_EQ(keyfile::read_next(0, 0, key, rec), Status::kOk);
        }
        std::string want = i >= 300 && i < 400 ? "third " : i % 3 == 0 && i > 0 ? "second " : "first ";
        EXPECT_EQ(rec.substr(0, want.size() + 7), want + key7(i)) << i;
    }
    // A record inside the window is rewritten, then read from it.
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(10), rec), Status::kOk);
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(11), rec), Status::kOk);
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(15), rec), Status::kOk);
    ASSERT_EQ(keyfile::update_record(0, "fourth"), Status::kOk);
    ASSERT_EQ(keyfile::delete_record(0, 0, key7(14)), Status::kOk);
    // Reads in file order through the record window; the last one is checked below.
    for (int i = 12; i <= 15; ++i) base::ignore_status(keyfile::read_record(0, i + 1, rec));
    EXPECT_EQ(rec.substr(0, 6), "fourth");
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(12), rec), Status::kOk);
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(13), rec), Status::kOk);
    EXPECT_EQ(keyfile::find_equal(0, 0, key7(14), rec), Status::kNotFound);
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(15), rec), Status::kOk);
    EXPECT_EQ(rec.substr(0, 6), "fourth");
    ASSERT_EQ(keyfile::read_record(0, 451, rec), Status::kOk);
    EXPECT_EQ(rec.substr(0, 3), std::string(3, '\0'));
    ASSERT_EQ(keyfile::add_record(0, 0, "NEW", "reused"), Status::kOk);  // takes record 15, the last freed
    for (int i = 0; i < 3; ++i) ASSERT_EQ(keyfile::find_equal(0, 0, key7(11 + i), rec), Status::kOk);
    ASSERT_EQ(keyfile::find_equal(0, 0, "NEW", rec), Status::kOk);
    EXPECT_EQ(rec.substr(0, 6), "reused");
}

// A walk that jumps and then reads on in file order (a job found by date,
// then its lines) has each jump fetch the records after it: what is written
// into that stretch, rewritten, freed or reused, must show in the reads that
// follow, and a jump to the file's last record fetches only what is there.
TEST_F(CacheTest, ReadsAfterAJumpSeeEveryWrite) {
    open_pair(7, 109);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(keyfile::add_record(0, 0, key7(i), "first " + key7(i)), Status::kOk);
    std::string key, rec;
    const auto expect_next = [&](const std::string& want_key, const std::string& want) {
        ASSERT_EQ(keyfile::read_next(0, 0, key, rec), Status::kOk);
        EXPECT_EQ(key, want_key);
        EXPECT_EQ(rec.substr(0, want.size()), want) << want_key;
    };
    for (const int i : {50, 120, 10, 180, 90}) {
        ASSERT_EQ(keyfile::find_equal(0, 0, key7(i), rec), Status::kOk);
        expect_next(key7(i + 1), "first " + key7(i + 1));
    }
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(60), rec), Status::kOk);
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(62), rec), Status::kOk);
    ASSERT_EQ(keyfile::update_record(0, "second " + key7(62)), Status::kOk);
    ASSERT_EQ(keyfile::delete_record(0, 0, key7(63)), Status::kOk);
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(61), rec), Status::kOk);
    expect_next(key7(62), "second " + key7(62));
    expect_next(key7(64), "first " + key7(64));
    ASSERT_EQ(keyfile::read_record(0, 64, rec), Status::kOk);  // the freed record of key 63
    EXPECT_EQ(rec.substr(0, 3), std::string(3, '\0'));
    ASSERT_EQ(keyfile::add_record(0, 0, "NEW", "reused"), Status::kOk);  // takes record 64 again
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(62), rec), Status::kOk);
    ASSERT_EQ(keyfile::read_record(0, 64, rec), Status::kOk);
    EXPECT_EQ(rec.substr(0, 6), "reused");
    // The last record, then one appended after it.
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(199), rec), Status::kOk);
    EXPECT_EQ(rec.substr(0, 13), "first " + key7(199));
    ASSERT_EQ(keyfile::add_record(0, 0, key7(200), "first " + key7(200)), Status::kOk);
    ASSERT_EQ(keyfile::find_equal(0, 0, key7(199), rec), Status::kOk);
    expect_next(key7(200), "first " + key7(200));
    expect_sound();
}

}  // namespace
}  // namespace keyfile_test
