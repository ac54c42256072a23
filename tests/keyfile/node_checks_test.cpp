// A node read that breaks the tree's rules is answered with 210 and its
// reason, whatever request reads it, and never handed back as keys: the
// checks see only the node in hand. The header of each file is sound, so
// the open lets it through.
#include <cstring>
#include <functional>

#include "base/byte_order.h"
#include "index_fixture.h"
#include "keyfile/index_format.h"

namespace keyfile_test {
namespace {

constexpr int kE = 12;  // entry width for 7-byte keys

std::uint8_t* node(std::string& file, int n) {
    return reinterpret_cast<std::uint8_t*>(file.data()) + n * 512;
}

class NodeChecks : public IndexTest {
protected:
    // 120 keys: node 1 and the leaves after it, under one root.
    void make_file() {
        open_pair(7, 20);
        for (int i = 1; i <= 120; ++i) ASSERT_EQ(keyfile::add_key_for_record(0, key7(i), i), Status::kOk);
        ASSERT_EQ(keyfile::close_index(0), Status::kOk);
    }
    static Status walk() {
        std::string key;
        std::int32_t record = 0;
        Status rc = Status::kOk;
        for (int i = 0; rc == Status::kOk && i < 200; ++i) rc = keyfile::next_key(0, key, record);
        return rc;
    }
};

TEST_F(NodeChecks, ANodeThatBreaksTheRulesIsDamageNotKeys) {
    struct Case {
        const char* name;
        std::function<void(std::string&, int root)> damage;
        const char* what;
    };
    const Case cases[] = {
        {"keys out of order",
         [](std::string& f, int) { std::swap(node(f, 2)[3 + 6], node(f, 2)[3 + kE + 6]); },
         "keys out of order"},
        {"a key of zero bytes", [](std::string& f, int) { node(f, 2)[3 + 5 * kE] = 0; },
         "key starting with a zero byte besides the sentinel"},
        {"no sentinel", [](std::string& f, int) { node(f, 1)[3] = '0'; },
         "no sentinel key at entry 0 of node 1"},
        {"a child pointer to itself",
         [](std::string& f, int root) {
             base::put16(node(f, root) + 1 + kE, static_cast<std::uint32_t>(root));
         },
         "child pointer outside the nodes taken"},
        {"a child pointer past the nodes",
         [](std::string& f, int root) { base::put16(node(f, root) + 1 + kE, 300); },
         "child pointer outside the nodes taken"},
        {"bytes after the last entry", [](std::string& f, int) { node(f, 2)[511] = 1; },
         "bytes after the last entry are not zero"},
        {"no entry", [](std::string& f, int) { keyfile::set_node_count(node(f, 2), 0); },
         "node in the tree holds no entry"},
    };
    make_file();
    const std::string sound = bytes("T.NDX");
    const int root = base::get16(reinterpret_cast<const std::uint8_t*>(sound.data()) + 1);
    ASSERT_GT(root, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = sound;
        c.damage(damaged, root);
        test_support::write_file(dir_ / "T.NDX", damaged);
        ASSERT_EQ(keyfile::open_index("T.NDX", 0, 18), Status::kOk);
        EXPECT_EQ(walk(), Status::kCorruptIndex);
        EXPECT_STREQ(keyfile::manager().corrupt.what, c.what);
        ASSERT_EQ(keyfile::close_index(0), Status::kOk);
        EXPECT_FALSE(keyfile::check_index_file("T.NDX").empty()) << "the checker agrees";
    }
}

// A freed node stays out of the node buffer: a pointer left to it is damage,
// not an empty node to search.
TEST_F(NodeChecks, AFreedNodeReachedThroughAStalePointerIsDamage) {
    make_file();
    ASSERT_EQ(keyfile::open_index("T.NDX", 0, 18), Status::kOk);
    for (int i = 60; i <= 120; ++i) ASSERT_EQ(keyfile::delete_key(0, key7(i)), Status::kOk);
    ASSERT_NE(keyfile::manager().index_files[0].st.hdr.first_free, 0);
    const std::uint16_t freed = keyfile::manager().index_files[0].st.hdr.first_free;
    ASSERT_EQ(keyfile::close_index(0), Status::kOk);
    std::string file = bytes("T.NDX");
    const int root = base::get16(reinterpret_cast<const std::uint8_t*>(file.data()) + 1);
    base::put16(node(file, root) + 1 + kE * keyfile::node_count(node(file, root)), freed);
    test_support::write_file(dir_ / "T.NDX", file);
    ASSERT_EQ(keyfile::open_index("T.NDX", 0, 18), Status::kOk);
    EXPECT_EQ(walk(), Status::kCorruptIndex);
}

}  // namespace
}  // namespace keyfile_test
