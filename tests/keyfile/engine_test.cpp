// Finding, stepping, inserting and deleting through the key and record
// operations, with the tree checked on disk where the layout matters.
#include <filesystem>

#include "index_fixture.h"

namespace ndx_test {
namespace {

class EngineTest : public IndexTest {
protected:
    std::string node(int n) { return bytes("T.NDX").substr(static_cast<std::size_t>(n) * 512, 512); }
    static int count_of(const std::string& node) { return static_cast<unsigned char>(node[0]); }
    static int u16(const std::string& s, std::size_t at) {
        return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
    }
    void add_keys(std::initializer_list<const char*> keys) {
        int r = 0;
        for (const char* k : keys) ASSERT_EQ(ndx::ADDREC(0, 0, k, std::string("rec ") + k + std::to_string(++r)), 0);
    }
    std::string key, rec;
    std::int32_t recno = 0;
};

TEST_F(EngineTest, EmptyIndexAnswers204) {
    open_pair(7, 20);
    EXPECT_EQ(ndx::GETFIRST(0, 0, key, rec), ndx::kEmptyIndex);
    EXPECT_EQ(ndx::GETLAST(0, 0, key, rec), ndx::kEmptyIndex);
    EXPECT_EQ(ndx::GETNEXT(0, 0, key, rec), ndx::kEmptyIndex);
    EXPECT_EQ(ndx::GETPREV(0, 0, key, rec), ndx::kEmptyIndex);
    EXPECT_EQ(ndx::GETEQ(0, 0, "A", rec), ndx::kEmptyIndex);
    EXPECT_EQ(ndx::DELKEY(0, "A"), ndx::kEmptyIndex);
    EXPECT_EQ(ndx::FINDKEY(0, "A", recno), ndx::kEmptyIndex);
    EXPECT_EQ(key_count(), 0);
}

TEST_F(EngineTest, SteppingThroughThreeKeys) {
    open_pair(1, 10);
    add_keys({"B", "C", "A"});
    ASSERT_EQ(ndx::GETFIRST(0, 0, key, rec), 0);
    EXPECT_EQ(key, "A");
    EXPECT_EQ(rec, "rec A3    ");
    ASSERT_EQ(ndx::GETNEXT(0, 0, key, rec), 0);
    EXPECT_EQ(key, "B");
    ASSERT_EQ(ndx::GETNEXT(0, 0, key, rec), 0);
    EXPECT_EQ(key, "C");
    EXPECT_EQ(ndx::GETNEXT(0, 0, key, rec), ndx::kEndOfIndex);
    EXPECT_EQ(ndx::GETNEXT(0, 0, key, rec), ndx::kEndOfIndex);  // stays in the final gap
    ASSERT_EQ(ndx::GETPREV(0, 0, key, rec), 0);
    EXPECT_EQ(key, "C");
    ASSERT_EQ(ndx::GETPREV(0, 0, key, rec), 0);
    ASSERT_EQ(ndx::GETPREV(0, 0, key, rec), 0);
    EXPECT_EQ(key, "A");
    EXPECT_EQ(ndx::GETPREV(0, 0, key, rec), ndx::kTopOfIndex);
    EXPECT_EQ(ndx::GETPREV(0, 0, key, rec), ndx::kTopOfIndex);
    // After the top the position is reset: the next step is the first key.
    ASSERT_EQ(ndx::GETNEXT(0, 0, key, rec), 0);
    EXPECT_EQ(key, "A");
    ASSERT_EQ(ndx::GETLAST(0, 0, key, rec), 0);
    EXPECT_EQ(key, "C");
    ASSERT_EQ(ndx::LASTKEY(0, key, recno), 0);
    EXPECT_EQ(recno, 2);
    ASSERT_EQ(ndx::PREVKEY(0, key, recno), 0);
    EXPECT_EQ(key, "B");
    EXPECT_EQ(recno, 1);
}

TEST_F(EngineTest, GetGreaterOrEqual) {
    open_pair(2, 10);
    add_keys({"AA", "CC"});
    key = "AA";
    EXPECT_EQ(ndx::GETGE(0, 0, key, rec), 0);
    EXPECT_EQ(key, "AA");
    key = "B";
    EXPECT_EQ(ndx::GETGE(0, 0, key, rec), 0);
    EXPECT_EQ(key, "CC");
    EXPECT_EQ(rec, "rec CC2   ");
    key = "D";
    EXPECT_EQ(ndx::GETGE(0, 0, key, rec), ndx::kEndOfIndex);
    // After a miss the position is the gap: previous is the last smaller key.
    EXPECT_EQ(ndx::GETEQ(0, 0, "B", rec), ndx::kNotFound);
    ASSERT_EQ(ndx::GETPREV(0, 0, key, rec), 0);
    EXPECT_EQ(key, "AA");
}

TEST_F(EngineTest, ShortKeysArePaddedWithBlanks) {
    open_pair(2, 10);
    ASSERT_EQ(ndx::ADDREC(0, 0, "A", "x"), 0);
    EXPECT_EQ(ndx::ADDREC(0, 0, "A ", "y"), ndx::kDuplicate);
    EXPECT_EQ(ndx::GETEQ(0, 0, "A ", rec), 0);
    EXPECT_EQ(rec, "x         ");
    EXPECT_EQ(ndx::FINDKEY(0, "Axyz", recno), ndx::kNotFound);  // cut to k only by the node
}

TEST_F(EngineTest, KeyChecks) {
    open_pair(2, 10);
    EXPECT_EQ(ndx::ADDREC(0, 0, "", "x"), ndx::kBadKey);
    EXPECT_EQ(ndx::ADDREC(0, 0, std::string(1, '\0'), "x"), ndx::kBadKey);
    EXPECT_EQ(ndx::ADDREC(0, 0, "\xff", "x"), ndx::kBadKey);
    EXPECT_EQ(ndx::GETEQ(0, 0, std::string(1, '\0'), rec), ndx::kBadKey);
    EXPECT_EQ(ndx::ADDKEYREC(0, "A", 16'777'216), ndx::kBadRecordNumber);
    EXPECT_EQ(ndx::ADDKEYREC(0, "", -1), ndx::kBadRecordNumber);  // the number is checked first
    EXPECT_EQ(ndx::GETEQ(4, 0, "A", rec), ndx::kBadFileNumber);
    EXPECT_EQ(ndx::GETEQ(1, 0, "A", rec), ndx::kNotOpen);
    EXPECT_EQ(ndx::GETEQ(0, 3, "A", rec), ndx::kBadFileNumber);
}

TEST_F(EngineTest, DuplicateLeavesNoCurrentRecord) {
    open_pair(7, 20);
    ASSERT_EQ(ndx::ADDREC(0, 0, "A", "first"), 0);
    auto size = std::filesystem::file_size(dir_ / "T.DAT");
    EXPECT_EQ(ndx::ADDREC(0, 0, "A", "second"), ndx::kDuplicate);
    EXPECT_EQ(std::filesystem::file_size(dir_ / "T.DAT"), size);
    EXPECT_EQ(ndx::ADDKEY(0, 0, "B"), ndx::kNoCurrentRecord);
    EXPECT_EQ(key_count(), 1);
    EXPECT_EQ(ndx::FINDKEY(0, "B", recno), ndx::kNotFound);
}

TEST_F(EngineTest, AddKeyUsesTheCurrentRecordOfAnyIndex) {
    open_pair(7, 20);
    ASSERT_EQ(ndx::MAKENDX("S.NDX", 3), 0);
    ASSERT_EQ(ndx::OPENNDX("S.NDX", 1, 18), 0);
    ASSERT_EQ(ndx::ADDREC(0, 0, "JOB1", "one"), 0);
    ASSERT_EQ(ndx::ADDREC(0, 0, "JOB2", "two"), 0);
    ASSERT_EQ(ndx::ADDKEY(1, 0, "Z2"), 0);
    ASSERT_EQ(ndx::GETEQ(0, 0, "JOB1", rec), 0);
    ASSERT_EQ(ndx::ADDKEY(1, 0, "Z1"), 0);
    ASSERT_EQ(ndx::GETFIRST(1, 0, key, rec), 0);
    EXPECT_EQ(key, "Z1 ");
    EXPECT_EQ(rec.substr(0, 3), "one");
    ASSERT_EQ(ndx::UPDREC(0, "uno"), 0);
    ASSERT_EQ(ndx::GETEQ(0, 0, "JOB1", rec), 0);
    EXPECT_EQ(rec.substr(0, 3), "uno");
    EXPECT_EQ(ndx::GETEQ(0, 0, "JOB9", rec), ndx::kNotFound);
    EXPECT_EQ(ndx::UPDREC(0, "lost"), ndx::kNoCurrentRecord);  // a failed find clears it
}

TEST_F(EngineTest, SplitOfTheFirstNode) {
    open_pair(7, 20);
    for (int i = 1; i <= 42; ++i) ASSERT_EQ(ndx::ADDKEYREC(0, key7(i), i), 0);
    ASSERT_EQ(ndx::FLUSHNDX(0, -1), 0);
    std::string h = bytes("T.NDX");
    EXPECT_EQ(u16(h, 1), 3);  // root
    EXPECT_EQ(static_cast<unsigned char>(h[3]), 43);
    EXPECT_EQ(u16(h, 8), 4);  // next node
    std::string n1 = node(1), n2 = node(2), n3 = node(3);
    EXPECT_EQ(count_of(n1), 21);
    EXPECT_EQ(n1.substr(3, 7), std::string(7, '\0'));
    EXPECT_EQ(n1.substr(3 + 20 * 12, 7), key7(20));
    EXPECT_EQ(count_of(n2), 21);
    EXPECT_EQ(n2.substr(3, 7), key7(22));
    EXPECT_EQ(count_of(n3), 1);
    EXPECT_EQ(u16(n3, 1), 1);
    EXPECT_EQ(n3.substr(3, 7), key7(21));
    EXPECT_EQ(u16(n3, 3 + 10), 2);
    // The position is on the new key.
    ASSERT_EQ(ndx::NEXTKEY(0, key, recno), ndx::kEndOfIndex);
    expect_sound();
}

TEST_F(EngineTest, InnerKeyIsReplacedByItsSuccessor) {
    open_pair(7, 20);
    for (int i = 1; i <= 50; ++i) ASSERT_EQ(ndx::ADDKEYREC(0, key7(i), i), 0);
    ASSERT_EQ(ndx::DELKEY(0, key7(21)), 0);
    EXPECT_EQ(node(3).substr(3, 7), key7(22));
    EXPECT_EQ(count_of(node(2)), 28);
    ASSERT_EQ(ndx::NEXTKEY(0, key, recno), 0);  // the gap of the deleted key
    EXPECT_EQ(key, key7(22));
    EXPECT_EQ(recno, 22);
    expect_sound();
}

TEST_F(EngineTest, DeletingEverythingStartsAgainFromNodeOne) {
    open_pair(7, 20);
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(ndx::ADDKEYREC(0, key7(i), i), 0);
    for (int i = 1; i <= 100; ++i) ASSERT_EQ(ndx::DELKEY(0, key7(i)), 0) << i;
    EXPECT_EQ(key_count(), 0);
    expect_sound();
    ASSERT_EQ(ndx::ADDKEYREC(0, "NEW", 5), 0);
    ASSERT_EQ(ndx::FLUSHNDX(0, -1), 0);
    EXPECT_EQ(u16(bytes("T.NDX"), 1), 1);
    EXPECT_EQ(count_of(node(1)), 2);
    expect_sound();
}

// Ascending inserts then ascending deletes, as a close-out does: an emptied
// node that is not the root must leave its parent, not become the root.
TEST_F(EngineTest, EmptiedNodeIsUnhookedFromItsParent) {
    open_pair(64, 20);
    for (int i = 1; i <= 57; ++i) ASSERT_EQ(ndx::ADDKEYREC(0, key7(i), i), 0);
    for (int i = 1; i <= 57; ++i) {
        ASSERT_EQ(ndx::DELKEY(0, key7(i)), 0) << i;
        auto findings = ndx::check_open_index(0);
        ASSERT_TRUE(findings.empty()) << "after deleting " << i << "\n" << ndx::describe(findings);
    }
    for (int i = 1; i <= 57; ++i) ASSERT_EQ(ndx::ADDKEYREC(0, key7(i), i), 0);
    expect_sound();
    ASSERT_EQ(ndx::LASTKEY(0, key, recno), 0);
    for (int i = 57; i >= 1; --i) {
        EXPECT_EQ(recno, i);
        EXPECT_EQ(ndx::PREVKEY(0, key, recno), i > 1 ? 0 : ndx::kTopOfIndex);
    }
}

// m = 7: nodes [S 1 2 3] [5 6 7 8] [10 11 12] under root [4 9]. Deleting 6
// and 7 leaves the middle node with 2 entries; both siblings would fit, the
// left one is taken.
TEST_F(EngineTest, UnderfullNodeMergesWithItsLeftSiblingFirst) {
    open_pair(64, 20);
    for (int i = 1; i <= 12; ++i) ASSERT_EQ(ndx::ADDKEYREC(0, key7(i), i), 0);
    ASSERT_EQ(count_of(node(2)), 4);
    ASSERT_EQ(count_of(node(4)), 3);
    ASSERT_EQ(ndx::DELKEY(0, key7(6)), 0);
    ASSERT_EQ(ndx::DELKEY(0, key7(7)), 0);
    ASSERT_EQ(ndx::FLUSHNDX(0, -1), 0);
    std::string n1 = node(1);
    EXPECT_EQ(count_of(n1), 7);
    EXPECT_EQ(n1.substr(3 + 4 * 69, 7), key7(4));
    EXPECT_EQ(n1.substr(3 + 6 * 69, 7), key7(8));
    EXPECT_EQ(u16(bytes("T.NDX"), 6), 2);  // node 2 heads the free chain
    EXPECT_EQ(node(2), std::string(512, '\0'));
    std::string root = node(3);
    EXPECT_EQ(count_of(root), 1);
    EXPECT_EQ(root.substr(3, 7), key7(9));
    EXPECT_EQ(u16(root, 1), 1);
    EXPECT_EQ(u16(root, 3 + 69 - 2), 4);
    expect_sound();
    // The freed node is taken for the next split.
    for (int i = 13; i <= 17; ++i) ASSERT_EQ(ndx::ADDKEYREC(0, key7(i), i), 0);
    ASSERT_EQ(ndx::FLUSHNDX(0, -1), 0);
    EXPECT_EQ(u16(bytes("T.NDX"), 6), 0);
    EXPECT_EQ(u16(bytes("T.NDX"), 8), 5);
    EXPECT_EQ(count_of(node(2)), 3);
    expect_sound();
}

TEST_F(EngineTest, DeletedRecordIsReusedAndHasNoCurrentRecord) {
    open_pair(7, 20);
    add_keys({"A", "B"});
    ASSERT_EQ(ndx::DELREC(0, 0, "A"), 0);
    EXPECT_EQ(ndx::UPDREC(0, "x"), ndx::kNoCurrentRecord);
    ASSERT_EQ(ndx::ADDREC(0, 0, "C", "third"), 0);
    ASSERT_EQ(ndx::FINDKEY(0, "C", recno), 0);
    EXPECT_EQ(recno, 1);
    int l = 0, handle = 0;
    std::int32_t live = 0;
    ASSERT_EQ(ndx::DATINFO(0, l, live, handle), 0);
    EXPECT_EQ(live, 2);
    expect_sound();
}

TEST_F(EngineTest, RecordNumberZeroIsFoundWithoutARead) {
    open_pair(7, 20);
    ASSERT_EQ(ndx::ADDKEYREC(0, "NONE", 0), 0);
    rec = "as passed";
    ASSERT_EQ(ndx::GETEQ(0, 0, "NONE", rec), 0);
    EXPECT_EQ(rec, "as passed" + std::string(11, ' '));
    // There is no record to free: the key goes, the data file stays as it was.
    EXPECT_EQ(ndx::DELREC(0, 0, "NONE"), ndx::kRecordZero);
    EXPECT_EQ(key_count(), 0);
    expect_sound();
}

TEST_F(EngineTest, ReadRecordRange) {
    open_pair(7, 5);
    add_keys({"A"});
    EXPECT_EQ(ndx::READREC(0, 0, rec), ndx::kBadRecordNumber);
    rec = "old";
    EXPECT_EQ(ndx::READREC(0, 2, rec), ndx::kBadRecordNumber);
    EXPECT_EQ(rec, std::string(5, '\0'));
    EXPECT_EQ(ndx::READREC(0, 1, rec), 0);
    EXPECT_EQ(rec, "rec A");
}

TEST_F(EngineTest, FailedStepHandsBackTheBuffers) {
    open_pair(7, 20);
    add_keys({"A"});
    rec = "mine";
    ASSERT_EQ(ndx::GETEQ(0, 0, "Q", rec), ndx::kNotFound);
    EXPECT_EQ(rec, "mine" + std::string(16, ' '));
    key = "untouched";
    rec = "untouched";
    EXPECT_EQ(ndx::DELKEY(0, "A"), 0);
    EXPECT_EQ(ndx::GETLAST(0, 0, key, rec), ndx::kEmptyIndex);
    EXPECT_EQ(key, "untouched");
    EXPECT_EQ(rec, "untouched");
}


// Files whose node or record numbers are used up refuse an insert before
// anything is written.
TEST_F(EngineTest, IndexOutOfNodeNumbersRefusesWithoutChange) {
    ASSERT_EQ(ndx::MAKENDX("T.NDX", 64), 0);
    ASSERT_EQ(ndx::MAKEDAT("T.DAT", 20), 0);
    std::string index = bytes("T.NDX");
    index[8] = '\xfe';
    index[9] = '\xff';  // next node 65534: one node left
    test_support::write_file(dir_ / "T.NDX", index);
    ASSERT_EQ(ndx::OPENNDX("T.NDX", 0, 18), 0);
    ASSERT_EQ(ndx::OPENDAT("T.DAT", 0, 18), 0);
    for (int i = 1; i <= 6; ++i) ASSERT_EQ(ndx::ADDKEYREC(0, key7(i), i), 0);  // node 1 is full
    std::string before = bytes("T.NDX");
    // The split needs a new node and a new root: only one number is left.
    EXPECT_EQ(ndx::ADDKEYREC(0, key7(7), 7), ndx::kIndexFull);
    EXPECT_TRUE(bytes("T.NDX") == before);
    EXPECT_EQ(key_count(), 6);
    EXPECT_EQ(ndx::manager().ndx[0].st.hdr.next_node, 65534);
    EXPECT_EQ(ndx::FINDKEY(0, key7(7), recno), ndx::kNotFound);
    EXPECT_EQ(ndx::FINDKEY(0, key7(6), recno), 0);
}

TEST_F(EngineTest, FullDataFileRefusesWithoutChange) {
    open_pair(7, 20);
    ndx::manager().dat[0].hdr.next_record = 16'777'216;
    EXPECT_EQ(ndx::ADDREC(0, 0, "A", "x"), ndx::kDataFull);
    EXPECT_EQ(ndx::manager().dat[0].hdr.next_record, 16'777'216u);
    EXPECT_EQ(ndx::manager().dat[0].hdr.live_count, 0u);
    EXPECT_EQ(key_count(), 0);
}

}  // namespace
}  // namespace ndx_test
