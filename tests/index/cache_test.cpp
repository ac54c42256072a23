// The clean-node cache changes which reads happen, never what is written: the
// same requests give byte-identical files with and without it.
#include <random>

#include "index_fixture.h"

namespace ndx_test {
namespace {

class CacheTest : public IndexTest {
protected:
    // Runs one fixed mix of requests on files of the given names.
    void run_mix(const std::string& index, const std::string& data, bool cache) {
        ndx::set_node_cache(cache);
        ASSERT_EQ(ndx::MAKENDX(index, 64), 0);  // small nodes: many of them
        ASSERT_EQ(ndx::MAKEDAT(data, 109), 0);
        ASSERT_EQ(ndx::OPENNDX(index, 0, 18), 0);
        ASSERT_EQ(ndx::OPENDAT(data, 0, 18), 0);
        std::mt19937 rng(42);
        std::string key, rec;
        for (int i = 0; i < 40000; ++i) {
            std::string k = key7(static_cast<int>(rng() % 30000));
            switch (rng() % 6) {
                case 0:
                case 1:
                case 4: ndx::ADDREC(0, 0, k, "record " + k); break;
                case 2: ndx::DELREC(0, 0, k); break;
                case 3: ndx::GETEQ(0, 0, k, rec); ndx::UPDREC(0, "again " + k); break;
                default: ndx::GETNEXT(0, 0, key, rec); break;
            }
        }
        ASSERT_EQ(ndx::CLOSENDX(0), 0);
        ASSERT_EQ(ndx::CLOSEDAT(0), 0);
    }
};

TEST_F(CacheTest, FilesAreTheSameWithAndWithoutTheCache) {
    run_mix("C.NDX", "C.DAT", true);
    run_mix("S.NDX", "S.DAT", false);
    EXPECT_GT(bytes("C.NDX").size(), 2000u * 512) << "the index should outgrow the cache";
    EXPECT_TRUE(bytes("C.NDX") == bytes("S.NDX"));
    EXPECT_TRUE(bytes("C.DAT") == bytes("S.DAT"));
    EXPECT_TRUE(ndx::check_index_file("C.NDX").empty());
}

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
