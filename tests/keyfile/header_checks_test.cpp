// Every header is checked against its file's length at open: each damaged
// or unflushed case is refused with its reason, and the file is left as it
// was.
#include <functional>

#include "base/byte_order.h"
#include "index_fixture.h"
#include "keyfile/file_access.h"
#include "keyfile/header_checks.h"

namespace keyfile_test {
namespace {

using keyfile::HeaderVerdict;

// One damage done to a closed file, with the verdict and the exact reason text that inspecting it
// must then give. Both table tests loop over these.
struct HeaderCase {
    const char* name;
    // Takes the whole file image by reference, so a case can change the file's length as well as
    // its bytes.
    std::function<void(std::string&)> damage;  // on a file holding a few keys or records
    HeaderVerdict verdict;
    const char* what;
};

// Gives the byte-order calls a byte pointer into the image. Resizing the string may move its
// buffer, so the pointer is used at once and not kept.
std::uint8_t* at(std::string& s, std::size_t offset) {
    return reinterpret_cast<std::uint8_t*>(s.data()) + offset;
}

class HeaderChecks : public IndexTest {
protected:
    // An index and a data file holding 60 keys and records, closed.
    void make_files() {
        open_pair(7, 20);
        for (int i = 0; i < 60; ++i) ASSERT_EQ(keyfile::add_record(0, 0, key7(i), "r"), Status::kOk);
        // Every third of the 60 goes, i = 0, 3 and so on to 57: 20 deletions, which leave 40 live
        // records. The freed ones form the chain that the live-count cases disagree with.
        for (int i = 0; i < 60; i += 3) ASSERT_EQ(keyfile::delete_record(0, 0, key7(i)), Status::kOk);
        // Both files are closed so that the tests can damage them on disk and open them again
        // under number 0.
        ASSERT_EQ(keyfile::close_index(0), Status::kOk);
        ASSERT_EQ(keyfile::close_data(0), Status::kOk);
    }
    // Hides the key7 of the enclosing namespace, which pads with zeros to 7 digits. Adding 1000
    // keeps the number at four digits here, so K1000, K1001 and so on sort in numeric order.
    static std::string key7(int i) { return "K" + std::to_string(1000 + i); }
};

TEST_F(HeaderChecks, EveryIndexCaseIsRefusedAtOpenWithItsReason) {
    // The header fields changed here are the root at offset 1, the entry count at 3, the first
    // free node at 6 and the next node number at 8. A root equal to the next node number is
    // already out of range. Next node 1 also makes the file longer than its header says, yet the
    // range is the reason expected, so that rule must win over the length. With 7-byte keys an
    // entry takes 12 bytes and a node holds (512 - 3) / 12 = 42 of them, so 100000 entries would
    // need 2381 nodes.
    const HeaderCase cases[] = {
        {"a node past the header", [](std::string& s) { s += std::string(512, '\0'); },
         HeaderVerdict::kUnflushed, "the file is longer than its header says"},
        {"a root past next", [](std::string& s) { base::put16(at(s, 1), base::get16(at(s, 8))); },
         HeaderVerdict::kUnflushed, "its root node lies beyond its next node number"},
        {"a free head past next", [](std::string& s) { base::put16(at(s, 6), base::get16(at(s, 8)) + 3); },
         HeaderVerdict::kUnflushed, "its first free node lies beyond its next node number"},
        {"cut short", [](std::string& s) { s.resize(s.size() - 512); }, HeaderVerdict::kDamaged,
         "the file is shorter than its header says"},
        {"entry count 0", [](std::string& s) { base::put24(at(s, 3), 0); }, HeaderVerdict::kDamaged,
         "its entry count is 0 (the sentinel key is always counted)"},
        {"more entries than nodes hold", [](std::string& s) { base::put24(at(s, 3), 100000); },
         HeaderVerdict::kDamaged, "its entry count is more than its nodes can hold"},
        {"next node 1", [](std::string& s) { base::put16(at(s, 8), 1); }, HeaderVerdict::kDamaged,
         "its next node number is outside 2 to 65535"},
        {"not an index", [](std::string& s) { s[0] = 'S'; }, HeaderVerdict::kDamaged,
         "it is not an index file"},
        {"a free head on a node in use", [](std::string& s) { base::put16(at(s, 6), 2); },
         HeaderVerdict::kDamaged, "its free-node chain leads to a node in use"},
        {"a free head of node 1", [](std::string& s) { base::put16(at(s, 6), 1); }, HeaderVerdict::kDamaged,
         "its free-node chain holds node 1, the node of the sentinel key"},
        {"entry count 1 over keys", [](std::string& s) { base::put24(at(s, 3), 1); }, HeaderVerdict::kDamaged,
         "its entry count is 1 but node 1 holds more than the sentinel"},
        {"a root on a leaf", [](std::string& s) { base::put16(at(s, 1), 2); }, HeaderVerdict::kDamaged,
         "its root is a node without children that does not hold all its entries"},
    };
    make_files();
    const std::string sound = bytes("T.NDX");
    // The untouched file must pass first, or a refusal below might not come from the damage.
    EXPECT_EQ(keyfile::inspect_index_file("T.NDX").check.verdict, HeaderVerdict::kSound);
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the sound image, so damage does not add up from one case to the
        // next.
        std::string damaged = sound;
        c.damage(damaged);
        // The fixture has made dir_ the current directory, so the bare name used below reaches
        // this same file.
        test_support::write_file(dir_ / "T.NDX", damaged);
        const keyfile::FileInspection i = keyfile::inspect_index_file("T.NDX");
        EXPECT_EQ(i.check.verdict, c.verdict);
        EXPECT_EQ(i.check.what, c.what);
        EXPECT_NE(keyfile::open_index("T.NDX", 0, 18), Status::kOk);
        // A refused open must not keep its number: 0 has to be free again for the next case.
        EXPECT_EQ(keyfile::free_index_number(), 0);
        // Compared with the damaged image, not the sound one, so even a repair would fail here.
        EXPECT_EQ(bytes("T.NDX"), damaged) << "a refused file is not written";
    }
}

TEST_F(HeaderChecks, EveryDataCaseIsRefusedAtOpenWithItsReason) {
    // The record length is two bytes at offset 1; the live count at 3, the first free record at 6
    // and the next record number at 9 take three bytes each. The file has 60 records, 40 live and
    // 20 on the free chain. A live count of 41 leaves 19 free, fewer than the chain holds; 39
    // leaves 21, more than it holds.
    const HeaderCase cases[] = {
        {"a record past the header", [](std::string& s) { s += std::string(20, 'r'); },
         HeaderVerdict::kUnflushed, "the file is longer than its header says"},
        {"a torn record past it", [](std::string& s) { s += "rr"; }, HeaderVerdict::kUnflushed,
         "the file is longer than its header says"},
        {"a free head past next", [](std::string& s) { base::put24(at(s, 6), base::get24(at(s, 9))); },
         HeaderVerdict::kUnflushed, "its first free record lies beyond its next record number"},
        {"cut short", [](std::string& s) { s.resize(s.size() - 20); }, HeaderVerdict::kDamaged,
         "the file is shorter than its header says"},
        {"more live than records", [](std::string& s) { base::put24(at(s, 3), base::get24(at(s, 9))); },
         HeaderVerdict::kDamaged, "it counts more live records than it has records"},
        {"next record 0", [](std::string& s) { base::put24(at(s, 9), 0); }, HeaderVerdict::kDamaged,
         "its next record number is 0"},
        {"record length 2", [](std::string& s) { base::put16(at(s, 1), 2); }, HeaderVerdict::kDamaged,
         "its record length is outside 3 to 2048"},
        {"not a data file", [](std::string& s) { s[0] = '*'; }, HeaderVerdict::kDamaged,
         "it is not a data file"},
        {"a free head on a live record", [](std::string& s) { base::put24(at(s, 6), 2); },
         HeaderVerdict::kDamaged, "its free-record chain leads beyond its next record number"},
        {"one live record more", [](std::string& s) { base::put24(at(s, 3), base::get24(at(s, 3)) + 1); },
         HeaderVerdict::kDamaged, "its free-record chain holds more records than its live count leaves free"},
        {"one live record less", [](std::string& s) { base::put24(at(s, 3), base::get24(at(s, 3)) - 1); },
         HeaderVerdict::kDamaged,
         "its free-record chain holds fewer records than its live count leaves free"},
    };
    make_files();
    const std::string sound = bytes("T.DAT");
    EXPECT_EQ(keyfile::inspect_data_file("T.DAT").check.verdict, HeaderVerdict::kSound);
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = sound;
        c.damage(damaged);
        test_support::write_file(dir_ / "T.DAT", damaged);
        const keyfile::FileInspection i = keyfile::inspect_data_file("T.DAT");
        EXPECT_EQ(i.check.verdict, c.verdict);
        EXPECT_EQ(i.check.what, c.what);
        EXPECT_NE(keyfile::open_data("T.DAT", 0, 18), Status::kOk);
        EXPECT_EQ(keyfile::free_data_number(), 0);
        EXPECT_EQ(bytes("T.DAT"), damaged) << "a refused file is not written";
    }
}

// A request given up after it appended a node (the disk filled during a
// split) cuts the file back, so the next open takes it for sound.
TEST_F(HeaderChecks, AGivenUpSplitLeavesAFileThatOpens) {
    open_pair(7, 20);
    int added = 0;
    // Set after the files are created, so only the adds run into it. The limit comes to 1112
    // bytes, while 200 records of 20 bytes would take 4000, so some adds must fail.
    keyfile::fa_limit_growth(30 * 20 + 512);  // room for the records and one node, not a split's two
    // A failed add does not end the loop, so later requests run on whatever the one given up left
    // behind.
    for (int i = 0; i < 200; ++i)
        if (keyfile::add_record(0, 0, key7(i), "r") == Status::kOk) ++added;
    // Lifted before the closes, so that their writes are not held to the limit.
    keyfile::fa_unlimit_growth();
    ASSERT_GT(added, 0);
    // Together the two bounds show that some adds succeeded and at least one was refused; without
    // a refusal the test would prove nothing.
    ASSERT_LT(added, 200);
    ASSERT_EQ(keyfile::close_index(0), Status::kOk);
    ASSERT_EQ(keyfile::close_data(0), Status::kOk);
    EXPECT_EQ(keyfile::inspect_index_file("T.NDX").check.what, "");
    EXPECT_EQ(keyfile::inspect_data_file("T.DAT").check.what, "");
    EXPECT_EQ(keyfile::open_index("T.NDX", 0, 18), Status::kOk);
    EXPECT_EQ(keyfile::open_data("T.DAT", 0, 18), Status::kOk);
    // Needs both files open under number 0, its default, and checks the files themselves beyond
    // what the open looks at.
    expect_sound();
}

}  // namespace
}  // namespace keyfile_test
