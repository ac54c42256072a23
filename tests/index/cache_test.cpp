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

}  // namespace
}  // namespace ndx_test
