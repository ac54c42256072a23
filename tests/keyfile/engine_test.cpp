// Finding, stepping, inserting and deleting through the key and record
// operations, with the tree checked on disk where the layout matters.
#include <filesystem>

#include "index_fixture.h"

using base::Status;

namespace keyfile_test {
namespace {

// Adds views of the raw blocks of T.NDX to the fixture. Node writes show in the file without a
// flush, but header fields such as the root, the key count, the free chain and the next node
// number reach it at flush or close, so a test flushes before it looks at those.
class EngineTest : public IndexTest {
protected:
    // Block 0 is the file header, so node n starts at byte n * 512: node 3 at byte 1536.
    std::string node(int n) { return bytes("T.NDX").substr(static_cast<std::size_t>(n) * 512, 512); }
    // Byte 0 of a node counts its entries. In the leftmost leaf that includes a placeholder entry
    // in the first slot, so a first node with one key gives 2.
    static int count_of(const std::string& node) { return static_cast<unsigned char>(node[0]); }
    // Low byte first. Without the casts a byte of 0x80 or more would turn negative where char is
    // signed and spoil the sum.
    static int u16(const std::string& s, std::size_t at) {
        return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
    }
    // The counter restarts at 1 with each call, so the text tells the key's place in the list:
    // {"B", "C", "A"} stores "rec A3" under A. A failed ASSERT leaves just this helper; the
    // calling test runs on.
    void add_keys(std::initializer_list<const char*> keys) {
        int r = 0;
        for (const char* k : keys)
            ASSERT_EQ(keyfile::add_record(0, 0, k, std::string("rec ") + k + std::to_string(++r)),
                      Status::kOk);
    }
    std::string key, rec;
    std::int32_t recno = 0;
};

// An empty index has a status of its own, so a caller can tell it from a miss (kNotFound) and from
// running off either end.
TEST_F(EngineTest, EmptyIndexAnswers204) {
    open_pair(7, 20);
    EXPECT_EQ(keyfile::read_first(0, 0, key, rec), Status::kEmptyIndex);
    EXPECT_EQ(keyfile::read_last(0, 0, key, rec), Status::kEmptyIndex);
    EXPECT_EQ(keyfile::read_next(0, 0, key, rec), Status::kEmptyIndex);
    EXPECT_EQ(keyfile::read_previous(0, 0, key, rec), Status::kEmptyIndex);
    EXPECT_EQ(keyfile::find_equal(0, 0, "A", rec), Status::kEmptyIndex);
    EXPECT_EQ(keyfile::delete_key(0, "A"), Status::kEmptyIndex);
    EXPECT_EQ(keyfile::find_key(0, "A", recno), Status::kEmptyIndex);
    EXPECT_EQ(key_count(), 0);
}

// The keys go in as B, C, A and so get records 1, 2 and 3, while stepping gives A, B, C. That
// makes a mix-up of key order and record order visible.
TEST_F(EngineTest, SteppingThroughThreeKeys) {
    open_pair(1, 10);
    add_keys({"B", "C", "A"});
    ASSERT_EQ(keyfile::read_first(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "A");
    EXPECT_EQ(rec, "rec A3    ");
    ASSERT_EQ(keyfile::read_next(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "B");
    ASSERT_EQ(keyfile::read_next(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "C");
    EXPECT_EQ(keyfile::read_next(0, 0, key, rec), Status::kEndOfIndex);
    EXPECT_EQ(keyfile::read_next(0, 0, key, rec), Status::kEndOfIndex);  // stays in the final gap
    // Two steps past the end left the position in the gap behind C, so a single step back lands on
    // C and not on B.
    ASSERT_EQ(keyfile::read_previous(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "C");
    ASSERT_EQ(keyfile::read_previous(0, 0, key, rec), Status::kOk);
    ASSERT_EQ(keyfile::read_previous(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "A");
    EXPECT_EQ(keyfile::read_previous(0, 0, key, rec), Status::kTopOfIndex);
    EXPECT_EQ(keyfile::read_previous(0, 0, key, rec), Status::kTopOfIndex);
    // After the top the position is reset: the next step is the first key.
    ASSERT_EQ(keyfile::read_next(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "A");
    ASSERT_EQ(keyfile::read_last(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "C");
    ASSERT_EQ(keyfile::last_key(0, key, recno), Status::kOk);
    EXPECT_EQ(recno, 2);
    ASSERT_EQ(keyfile::previous_key(0, key, recno), Status::kOk);
    EXPECT_EQ(key, "B");
    EXPECT_EQ(recno, 1);
}

// The key is passed in as the lower bound and comes back as the key found: AA stays AA, while B,
// which is not there, becomes CC.
TEST_F(EngineTest, GetGreaterOrEqual) {
    open_pair(2, 10);
    add_keys({"AA", "CC"});
    key = "AA";
    EXPECT_EQ(keyfile::find_at_or_after(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "AA");
    key = "B";
    EXPECT_EQ(keyfile::find_at_or_after(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "CC");
    EXPECT_EQ(rec, "rec CC2   ");
    key = "D";
    EXPECT_EQ(keyfile::find_at_or_after(0, 0, key, rec), Status::kEndOfIndex);
    // After a miss the position is the gap: previous is the last smaller key.
    EXPECT_EQ(keyfile::find_equal(0, 0, "B", rec), Status::kNotFound);
    // B would stand between AA and CC, so a step back from that gap gives AA.
    ASSERT_EQ(keyfile::read_previous(0, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "AA");
}

// With key length 2 a key "A" is stored as "A ", which makes the second add a duplicate. The
// record is filled with blanks in the same way, up to its 10 bytes.
TEST_F(EngineTest, ShortKeysArePaddedWithBlanks) {
    open_pair(2, 10);
    ASSERT_EQ(keyfile::add_record(0, 0, "A", "x"), Status::kOk);
    EXPECT_EQ(keyfile::add_record(0, 0, "A ", "y"), Status::kDuplicate);
    EXPECT_EQ(keyfile::find_equal(0, 0, "A ", rec), Status::kOk);
    EXPECT_EQ(rec, "x         ");
    EXPECT_EQ(keyfile::find_key(0, "Axyz", recno), Status::kNotFound);  // cut to k only by the node
}

TEST_F(EngineTest, KeyChecks) {
    open_pair(2, 10);
    EXPECT_EQ(keyfile::add_record(0, 0, "", "x"), Status::kBadKey);
    EXPECT_EQ(keyfile::add_record(0, 0, std::string(1, '\0'), "x"), Status::kBadKey);
    EXPECT_EQ(keyfile::add_record(0, 0, "\xff", "x"), Status::kBadKey);
    EXPECT_EQ(keyfile::find_equal(0, 0, std::string(1, '\0'), rec), Status::kBadKey);
    // An index entry keeps the record number in three bytes, so 16,777,215 is the highest that
    // fits.
    EXPECT_EQ(keyfile::add_key_for_record(0, "A", 16'777'216), Status::kBadRecordNumber);
    EXPECT_EQ(keyfile::add_key_for_record(0, "", -1),
              Status::kBadRecordNumber);  // the number is checked first
    // Two kinds of refusal: 4 is outside the range of index numbers, 1 is inside it but has no
    // file open.
    EXPECT_EQ(keyfile::find_equal(4, 0, "A", rec), Status::kBadFileNumber);
    EXPECT_EQ(keyfile::find_equal(1, 0, "A", rec), Status::kNotOpen);
    EXPECT_EQ(keyfile::find_equal(0, 3, "A", rec), Status::kBadFileNumber);
}

// The duplicate is noticed before the data file grows, so its size stays the same. The failed add
// also clears the current record: a following add_key has nothing to point at and must not attach
// B to the record of A.
TEST_F(EngineTest, DuplicateLeavesNoCurrentRecord) {
    open_pair(7, 20);
    ASSERT_EQ(keyfile::add_record(0, 0, "A", "first"), Status::kOk);
    auto size = std::filesystem::file_size(dir_ / "T.DAT");
    EXPECT_EQ(keyfile::add_record(0, 0, "A", "second"), Status::kDuplicate);
    EXPECT_EQ(std::filesystem::file_size(dir_ / "T.DAT"), size);
    EXPECT_EQ(keyfile::add_key(0, 0, "B"), Status::kNoCurrentRecord);
    EXPECT_EQ(key_count(), 1);
    EXPECT_EQ(keyfile::find_key(0, "B", recno), Status::kNotFound);
}

// The current record belongs to the data file, not to an index. A record added or found through
// index 0 can therefore get a second key in index 1, and a record read through index 1 can be
// rewritten and then seen through index 0.
TEST_F(EngineTest, AddKeyUsesTheCurrentRecordOfAnyIndex) {
    open_pair(7, 20);
    ASSERT_EQ(keyfile::create_index("S.NDX", 3), Status::kOk);
    ASSERT_EQ(keyfile::open_index("S.NDX", 1, 18), Status::kOk);
    ASSERT_EQ(keyfile::add_record(0, 0, "JOB1", "one"), Status::kOk);
    ASSERT_EQ(keyfile::add_record(0, 0, "JOB2", "two"), Status::kOk);
    // JOB2 was added last, so Z2 points to record 2. Z1 gets record 1 below, after the find has
    // made JOB1 current.
    ASSERT_EQ(keyfile::add_key(1, 0, "Z2"), Status::kOk);
    ASSERT_EQ(keyfile::find_equal(0, 0, "JOB1", rec), Status::kOk);
    ASSERT_EQ(keyfile::add_key(1, 0, "Z1"), Status::kOk);
    ASSERT_EQ(keyfile::read_first(1, 0, key, rec), Status::kOk);
    EXPECT_EQ(key, "Z1 ");
    EXPECT_EQ(rec.substr(0, 3), "one");
    ASSERT_EQ(keyfile::update_record(0, "uno"), Status::kOk);
    ASSERT_EQ(keyfile::find_equal(0, 0, "JOB1", rec), Status::kOk);
    EXPECT_EQ(rec.substr(0, 3), "uno");
    EXPECT_EQ(keyfile::find_equal(0, 0, "JOB9", rec), Status::kNotFound);
    EXPECT_EQ(keyfile::update_record(0, "lost"), Status::kNoCurrentRecord);  // a failed find clears it
}

// A node of key length 7 holds 42 entries. With the placeholder, 41 keys fill it, and key 42 makes
// 43 entries: 21 stay in node 1, the middle one moves up, and 21 go to node 2. The new root takes
// node 3.
TEST_F(EngineTest, SplitOfTheFirstNode) {
    open_pair(7, 20);
    for (int i = 1; i <= 42; ++i) ASSERT_EQ(keyfile::add_key_for_record(0, key7(i), i), Status::kOk);
    ASSERT_EQ(keyfile::flush_index(0, -1), Status::kOk);
    std::string h = bytes("T.NDX");
    EXPECT_EQ(u16(h, 1), 3);  // root
    // The header count includes the placeholder: 42 keys give 43.
    EXPECT_EQ(static_cast<unsigned char>(h[3]), 43);
    EXPECT_EQ(u16(h, 8), 4);  // next node
    std::string n1 = node(1), n2 = node(2), n3 = node(3);
    EXPECT_EQ(count_of(n1), 21);
    EXPECT_EQ(n1.substr(3, 7), std::string(7, '\0'));
    // An entry takes 12 bytes: key 7, record number 3, child 2. The placeholder is entry 0, so key
    // 20 is entry 20 and the last one in the node.
    EXPECT_EQ(n1.substr(3 + 20 * 12, 7), key7(20));
    EXPECT_EQ(count_of(n2), 21);
    EXPECT_EQ(n2.substr(3, 7), key7(22));
    EXPECT_EQ(count_of(n3), 1);
    EXPECT_EQ(u16(n3, 1), 1);
    EXPECT_EQ(n3.substr(3, 7), key7(21));
    // A child number follows the key and the record number, at 7 + 3 = 10 bytes into the entry.
    // Keys below 21 are reached through bytes 1 and 2 of the node, those above through this child.
    EXPECT_EQ(u16(n3, 3 + 10), 2);
    // The position is on the new key.
    ASSERT_EQ(keyfile::next_key(0, key, recno), Status::kEndOfIndex);
    expect_sound();
}

// Key 21 is the root's one key after the split at 42 keys. Deleting it pulls the smallest key of
// the right leaf, 22, up into its place, so node 2 drops from 29 entries (22 to 50) to 28.
TEST_F(EngineTest, InnerKeyIsReplacedByItsSuccessor) {
    open_pair(7, 20);
    for (int i = 1; i <= 50; ++i) ASSERT_EQ(keyfile::add_key_for_record(0, key7(i), i), Status::kOk);
    ASSERT_EQ(keyfile::delete_key(0, key7(21)), Status::kOk);
    EXPECT_EQ(node(3).substr(3, 7), key7(22));
    EXPECT_EQ(count_of(node(2)), 28);
    ASSERT_EQ(keyfile::next_key(0, key, recno), Status::kOk);  // the gap of the deleted key
    EXPECT_EQ(key, key7(22));
    EXPECT_EQ(recno, 22);
    expect_sound();
}

// After the last delete the tree must be as good as new: the next key goes into node 1, which is
// the root again and holds the placeholder and NEW.
TEST_F(EngineTest, DeletingEverythingStartsAgainFromNodeOne) {
    open_pair(7, 20);
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(keyfile::add_key_for_record(0, key7(i), i), Status::kOk);
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(keyfile::delete_key(0, key7(i)), Status::kOk) << i;
    EXPECT_EQ(key_count(), 0);
    expect_sound();
    ASSERT_EQ(keyfile::add_key_for_record(0, "NEW", 5), Status::kOk);
    ASSERT_EQ(keyfile::flush_index(0, -1), Status::kOk);
    EXPECT_EQ(u16(bytes("T.NDX"), 1), 1);
    EXPECT_EQ(count_of(node(1)), 2);
    expect_sound();
}

// Ascending inserts then ascending deletes, as a close-out does: an emptied
// node that is not the root must leave its parent, not become the root.
TEST_F(EngineTest, EmptiedNodeIsUnhookedFromItsParent) {
    // At key length 64 a node holds 7 entries. Ascending inserts split a leaf at key 7 and then at
    // every fifth key up to 57, which is 11 splits. The root has no room for the eighth separator,
    // so the tree gets three levels.
    open_pair(64, 20);
    for (int i = 1; i <= 57; ++i) ASSERT_EQ(keyfile::add_key_for_record(0, key7(i), i), Status::kOk);
    for (int i = 1; i <= 57; ++i) {
        ASSERT_EQ(keyfile::delete_key(0, key7(i)), Status::kOk) << i;
        // Checking after each delete names the key at which the tree went wrong; a check at the
        // end could not.
        auto findings = keyfile::check_open_index(0);
        ASSERT_TRUE(findings.empty()) << "after deleting " << i << "\n" << keyfile::describe(findings);
    }
    for (int i = 1; i <= 57; ++i) ASSERT_EQ(keyfile::add_key_for_record(0, key7(i), i), Status::kOk);
    expect_sound();
    ASSERT_EQ(keyfile::last_key(0, key, recno), Status::kOk);
    // Record i was stored under key i, so walking back must give 57 down to 1, and the step before
    // key 1 reports the top.
    for (int i = 57; i >= 1; --i) {
        EXPECT_EQ(recno, i);
        EXPECT_EQ(keyfile::previous_key(0, key, recno), i > 1 ? Status::kOk : Status::kTopOfIndex);
    }
}

// m = 7: nodes [S 1 2 3] [5 6 7 8] [10 11 12] under root [4 9]. Deleting 6
// and 7 leaves the middle node with 2 entries; both siblings would fit, the
// left one is taken.
TEST_F(EngineTest, UnderfullNodeMergesWithItsLeftSiblingFirst) {
    open_pair(64, 20);
    for (int i = 1; i <= 12; ++i) ASSERT_EQ(keyfile::add_key_for_record(0, key7(i), i), Status::kOk);
    ASSERT_EQ(count_of(node(2)), 4);
    ASSERT_EQ(count_of(node(4)), 3);
    ASSERT_EQ(keyfile::delete_key(0, key7(6)), Status::kOk);
    ASSERT_EQ(keyfile::delete_key(0, key7(7)), Status::kOk);
    ASSERT_EQ(keyfile::flush_index(0, -1), Status::kOk);
    std::string n1 = node(1);
    // The left merge gives the 4 entries of node 1, separator 4 from the root, and 5 and 8:
    // exactly 7, a full node. The right merge would have made 6.
    EXPECT_EQ(count_of(n1), 7);
    EXPECT_EQ(n1.substr(3 + 4 * 69, 7), key7(4));
    EXPECT_EQ(n1.substr(3 + 6 * 69, 7), key7(8));
    EXPECT_EQ(u16(bytes("T.NDX"), 6), 2);  // node 2 heads the free chain
    EXPECT_EQ(node(2), std::string(512, '\0'));
    std::string root = node(3);
    EXPECT_EQ(count_of(root), 1);
    EXPECT_EQ(root.substr(3, 7), key7(9));
    EXPECT_EQ(u16(root, 1), 1);
    // The child number is the last two bytes of the 69-byte entry. Node 4 still hangs to the right
    // of 9.
    EXPECT_EQ(u16(root, 3 + 69 - 2), 4);
    expect_sound();
    // The freed node is taken for the next split.
    for (int i = 13; i <= 17; ++i) ASSERT_EQ(keyfile::add_key_for_record(0, key7(i), i), Status::kOk);
    ASSERT_EQ(keyfile::flush_index(0, -1), Status::kOk);
    EXPECT_EQ(u16(bytes("T.NDX"), 6), 0);
    // The split at key 17 took node 2 from the free chain, so the next new node number is still 5.
    EXPECT_EQ(u16(bytes("T.NDX"), 8), 5);
    EXPECT_EQ(count_of(node(2)), 3);
    expect_sound();
}

// A delete clears the current record and puts record 1 at the head of the free chain. C takes it,
// so two records are live and the file has not grown.
TEST_F(EngineTest, DeletedRecordIsReusedAndHasNoCurrentRecord) {
    open_pair(7, 20);
    add_keys({"A", "B"});
    ASSERT_EQ(keyfile::delete_record(0, 0, "A"), Status::kOk);
    EXPECT_EQ(keyfile::update_record(0, "x"), Status::kNoCurrentRecord);
    ASSERT_EQ(keyfile::add_record(0, 0, "C", "third"), Status::kOk);
    ASSERT_EQ(keyfile::find_key(0, "C", recno), Status::kOk);
    EXPECT_EQ(recno, 1);
    int l = 0, handle = 0;
    std::int32_t live = 0;
    ASSERT_EQ(keyfile::data_info(0, l, live, handle), Status::kOk);
    EXPECT_EQ(live, 2);
    expect_sound();
}

// An entry may carry record number 0. Finding its key succeeds without reading a record, so the
// caller's text stays and is just filled up with blanks to the record length.
TEST_F(EngineTest, RecordNumberZeroIsFoundWithoutARead) {
    open_pair(7, 20);
    ASSERT_EQ(keyfile::add_key_for_record(0, "NONE", 0), Status::kOk);
    rec = "as passed";
    ASSERT_EQ(keyfile::find_equal(0, 0, "NONE", rec), Status::kOk);
    EXPECT_EQ(rec, "as passed" + std::string(11, ' '));
    // There is no record to free: the key goes, the data file stays as it was.
    EXPECT_EQ(keyfile::delete_record(0, 0, "NONE"), Status::kRecordZero);
    EXPECT_EQ(key_count(), 0);
    expect_sound();
}

TEST_F(EngineTest, ReadRecordRange) {
    open_pair(7, 5);
    add_keys({"A"});
    EXPECT_EQ(keyfile::read_record(0, 0, rec), Status::kBadRecordNumber);
    rec = "old";
    // Record 1 is the one record in the file, so 2 is past the end. Unlike a failed find, this
    // clears the buffer to zero bytes of the record length.
    EXPECT_EQ(keyfile::read_record(0, 2, rec), Status::kBadRecordNumber);
    EXPECT_EQ(rec, std::string(5, '\0'));
    EXPECT_EQ(keyfile::read_record(0, 1, rec), Status::kOk);
    EXPECT_EQ(rec, "rec A");
}

// A miss keeps the caller's text but pads it to the record length. When the index is empty, key
// and record come back exactly as passed, without padding.
TEST_F(EngineTest, FailedStepHandsBackTheBuffers) {
    open_pair(7, 20);
    add_keys({"A"});
    rec = "mine";
    ASSERT_EQ(keyfile::find_equal(0, 0, "Q", rec), Status::kNotFound);
    EXPECT_EQ(rec, "mine" + std::string(16, ' '));
    key = "untouched";
    rec = "untouched";
    EXPECT_EQ(keyfile::delete_key(0, "A"), Status::kOk);
    EXPECT_EQ(keyfile::read_last(0, 0, key, rec), Status::kEmptyIndex);
    EXPECT_EQ(key, "untouched");
    EXPECT_EQ(rec, "untouched");
}

// Files whose node or record numbers are used up refuse an insert before
// anything is written.
TEST_F(EngineTest, IndexOutOfNodeNumbersRefusesWithoutChange) {
    ASSERT_EQ(keyfile::create_index("T.NDX", 64), Status::kOk);
    ASSERT_EQ(keyfile::create_data("T.DAT", 20), Status::kOk);
    std::string index = bytes("T.NDX");
    // The next node number is stored low byte first in bytes 8 and 9: 0xfffe is 65534.
    index[8] = '\xfe';
    index[9] = '\xff';  // next node 65534: one node left
    test_support::write_file(dir_ / "T.NDX", index);
    // The file as long as its header says (sparse: the nodes between are never read).
    std::filesystem::resize_file(dir_ / "T.NDX", 65534ull * 512);
    ASSERT_EQ(keyfile::open_index("T.NDX", 0, 18), Status::kOk);
    ASSERT_EQ(keyfile::open_data("T.DAT", 0, 18), Status::kOk);
    for (int i = 1; i <= 6; ++i)
        ASSERT_EQ(keyfile::add_key_for_record(0, key7(i), i), Status::kOk);  // node 1 is full
    std::string before = bytes("T.NDX");
    // The split needs a new node and a new root: only one number is left.
    EXPECT_EQ(keyfile::add_key_for_record(0, key7(7), 7), Status::kIndexFull);
    // The shortage must be seen before the split starts. A split begun and then given up would
    // leave a half-moved node on disk.
    EXPECT_TRUE(bytes("T.NDX") == before);
    EXPECT_EQ(key_count(), 6);
    EXPECT_EQ(keyfile::manager().index_files[0].st.hdr.next_node, 65534);
    EXPECT_EQ(keyfile::find_key(0, key7(7), recno), Status::kNotFound);
    EXPECT_EQ(keyfile::find_key(0, key7(6), recno), Status::kOk);
}

TEST_F(EngineTest, FullDataFileRefusesWithoutChange) {
    open_pair(7, 20);
    // Set in memory, as filling a file this far would take too long. Record numbers end at
    // 16,777,215, and the refused add must leave the header and the index as they were.
    keyfile::manager().data_files[0].hdr.next_record = 16'777'216;
    EXPECT_EQ(keyfile::add_record(0, 0, "A", "x"), Status::kDataFull);
    EXPECT_EQ(keyfile::manager().data_files[0].hdr.next_record, 16'777'216u);
    EXPECT_EQ(keyfile::manager().data_files[0].hdr.live_count, 0u);
    EXPECT_EQ(key_count(), 0);
}

}  // namespace
}  // namespace keyfile_test
