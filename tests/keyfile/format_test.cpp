// Byte layouts of new and changed index and data files, and the refusals of
// the file management calls.
#include "index_fixture.h"

using base::Status;

namespace keyfile_test {
namespace {

// Stops at the end of a short string, so a truncated file fails the comparison instead of being
// read past its end. The unsigned byte keeps the table index within 0 to 15: 0x2A gives "2A".
std::string hex_prefix(const std::string& s, std::size_t n) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < n && i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (i) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

using FormatTest = IndexTest;

TEST_F(FormatTest, NewIndexWithKeyLength7) {
    ASSERT_EQ(keyfile::create_index("JobNdx.KTB", 7), Status::kOk);
    std::string f = bytes("JobNdx.KTB");
    ASSERT_EQ(f.size(), 1024u);
    // In order: signature, root 1, count 1 (the placeholder), empty free chain, next node 2, key
    // length 7, and capacity 0x2A, which is 42 entries.
    EXPECT_EQ(hex_prefix(f, 12), "2A 01 00 01 00 00 00 00 02 00 07 2A");
    EXPECT_EQ(f.substr(12, 478 - 12), std::string(478 - 12, '\0'));
    EXPECT_EQ(f.substr(478, 2), "\r\n");
    EXPECT_EQ(f[511], '\x1a');
    for (int i = 480; i < 511; ++i) EXPECT_TRUE(f[i] >= 0x20 && f[i] < 0x7f) << i;
    // Node 1 exists from the start and holds one entry, the placeholder.
    EXPECT_EQ(f[512], '\x01');
    EXPECT_EQ(f.substr(513), std::string(511, '\0'));
}

// A node has 3 bytes in front and k + 5 bytes for each entry, so m = 509 / (k + 5), rounded down:
// 509 / 12 = 42 for k = 7, and 509 / 69 = 7 for k = 64.
TEST_F(FormatTest, CapacityFollowsKeyLength) {
    struct Case {
        int k;
        int m;
    } cases[] = {{1, 84}, {4, 56}, {7, 42}, {17, 23}, {64, 7}};
    for (auto c : cases) {
        std::string name = "K" + std::to_string(c.k) + ".NDX";
        ASSERT_EQ(keyfile::create_index(name, c.k), Status::kOk);
        EXPECT_EQ(static_cast<unsigned char>(bytes(name)[11]), c.m) << c.k;
    }
}

// The tightest fit of the tested lengths: 22 keys and the placeholder make 23 entries of 22 bytes,
// 3 + 23 * 22 = 509. The last entry must be whole and the 3 bytes behind it stay zero.
TEST_F(FormatTest, FullNodeOfKeyLength17Uses509Bytes) {
    ASSERT_EQ(keyfile::create_index("D.NDX", 17), Status::kOk);
    ASSERT_EQ(keyfile::open_index("D.NDX", 0, 18), Status::kOk);
    for (int i = 1; i <= 22; ++i) ASSERT_EQ(keyfile::add_key_for_record(0, "K" + key7(i), i), Status::kOk);
    ASSERT_EQ(keyfile::close_index(0), Status::kOk);
    std::string node1 = bytes("D.NDX").substr(512, 512);
    EXPECT_EQ(node1[0], 23);
    EXPECT_NE(node1.substr(3 + 22 * 22, 17), std::string(17, '\0'));
    EXPECT_EQ(node1.substr(509), std::string(3, '\0'));
}

TEST_F(FormatTest, NewDataFileWithRecordLength109) {
    ASSERT_EQ(keyfile::create_data("Jobs.KTB", 109), Status::kOk);
    std::string f = bytes("Jobs.KTB");
    ASSERT_EQ(f.size(), 32u);
    // Signature, record length 0x6D = 109, then three-byte fields: live count 0, free chain 0,
    // next record 1.
    EXPECT_EQ(hex_prefix(f, 16), "53 6D 00 00 00 00 00 00 00 01 00 00 00 00 00 00");
    EXPECT_EQ(f.substr(12), std::string(20, '\0'));
}

TEST_F(FormatTest, FreedRecordIsReused) {
    open_pair(7, 109);
    std::string rec(109, 'r');
    ASSERT_EQ(keyfile::add_record(0, 0, "A", rec), Status::kOk);
    ASSERT_EQ(keyfile::flush_data(0, -1), Status::kOk);
    std::string f = bytes("T.DAT");
    ASSERT_EQ(f.size(), 141u);  // the record lies at 32 to 140
    EXPECT_EQ(hex_prefix(f.substr(3, 9), 9), "01 00 00 00 00 00 02 00 00");
    EXPECT_EQ(f.substr(32), rec);

    ASSERT_EQ(keyfile::delete_record(0, 0, "A"), Status::kOk);
    ASSERT_EQ(keyfile::flush_data(0, -1), Status::kOk);
    f = bytes("T.DAT");
    // Live count 0, free chain headed by record 1, next record still 2: a delete never shortens
    // the file.
    EXPECT_EQ(hex_prefix(f.substr(3, 9), 9), "00 00 00 01 00 00 02 00 00");
    // A freed record gives its first three bytes to the link to the next free one; 0 ends the
    // chain. The other bytes keep their old contents.
    EXPECT_EQ(f.substr(32, 3), std::string(3, '\0'));
    EXPECT_EQ(f.substr(35), rec.substr(3));

    std::string back;
    // Reading by number does not refuse a freed record; the link bytes come back as part of it.
    EXPECT_EQ(keyfile::read_record(0, 1, back), Status::kOk);
    EXPECT_EQ(back, std::string(3, '\0') + rec.substr(3));

    ASSERT_EQ(keyfile::add_record(0, 0, "B", "second"), Status::kOk);
    ASSERT_EQ(keyfile::close_data(0), Status::kOk);
    f = bytes("T.DAT");
    EXPECT_EQ(f.size(), 141u);
    EXPECT_EQ(hex_prefix(f.substr(3, 9), 9), "01 00 00 00 00 00 02 00 00");
    EXPECT_EQ(hex_prefix(f.substr(13, 3), 3), "01 00 00");  // the current record at close
    EXPECT_EQ(f.substr(32, 6), "second");
}

// Until a flush or close the headers on disk lag behind those in memory, although the record is
// already in the file: 32 + 20 = 52 bytes.
TEST_F(FormatTest, HeadersReachTheDiskAtFlushAndClose) {
    open_pair(7, 20);
    std::string before = bytes("T.NDX").substr(0, 12);
    ASSERT_EQ(keyfile::add_record(0, 0, "A", "x"), Status::kOk);
    EXPECT_EQ(bytes("T.NDX").substr(0, 12), before);
    EXPECT_EQ(bytes("T.DAT")[3], 0);        // live count still 0 on disk
    EXPECT_EQ(bytes("T.DAT").size(), 52u);  // the record itself is written at once
    ASSERT_EQ(keyfile::flush_index(0, -1), Status::kOk);
    ASSERT_EQ(keyfile::flush_data(0, -1), Status::kOk);
    // The placeholder and A give 2 in the index, against 1 live record in the data file.
    EXPECT_EQ(bytes("T.NDX")[3], 2);
    EXPECT_EQ(bytes("T.DAT")[3], 1);
}

// An index may start with 'U' as well as '*', and closing it must write back the signature it came
// with.
TEST_F(FormatTest, SignatureU) {
    ASSERT_EQ(keyfile::create_index("U.NDX", 4), Status::kOk);
    std::string f = bytes("U.NDX");
    f[0] = 'U';
    test_support::write_file(dir_ / "U.NDX", f);
    EXPECT_EQ(keyfile::open_index("U.NDX", 0, 18), Status::kOk);
    EXPECT_EQ(keyfile::close_index(0), Status::kOk);
    EXPECT_EQ(bytes("U.NDX")[0], 'U');
}

TEST_F(FormatTest, WrongSignatureIsRefused) {
    ASSERT_EQ(keyfile::create_index("I.NDX", 7), Status::kOk);
    ASSERT_EQ(keyfile::create_data("D.DAT", 10), Status::kOk);
    EXPECT_EQ(keyfile::open_index("D.DAT", 0, 18), Status::kBadSignature);
    EXPECT_EQ(keyfile::open_data("I.NDX", 0, 18), Status::kBadSignature);
    // A refused open must not use up a file number: 0 is still the first free one.
    EXPECT_EQ(keyfile::free_index_number(), 0);
    EXPECT_EQ(keyfile::free_data_number(), 0);
    // Refused files are closed again: they can be opened exclusively at once.
    EXPECT_EQ(keyfile::open_index("I.NDX", 0, 18), Status::kOk);
    EXPECT_EQ(keyfile::open_data("D.DAT", 0, 18), Status::kOk);
}

TEST_F(FormatTest, MakeRefusals) {
    ASSERT_EQ(keyfile::create_index("E.NDX", 7), Status::kOk);
    test_support::write_file(dir_ / "E.NDX", "keep me");
    // Names are compared without regard to case, and a file that exists is refused whatever its
    // type, with its contents left alone.
    EXPECT_EQ(keyfile::create_index("e.ndx", 7), Status::kFileExists);
    EXPECT_EQ(keyfile::create_data("E.NDX", 10), Status::kFileExists);
    EXPECT_EQ(bytes("E.NDX"), "keep me");
    EXPECT_EQ(keyfile::create_index("X.NDX", 0), Status::kBadKeyLength);
    EXPECT_EQ(keyfile::create_index("X.NDX", 65), Status::kBadKeyLength);
    // A record of 2 bytes would have no room for the three-byte link of the free chain.
    EXPECT_EQ(keyfile::create_data("X.DAT", 2), Status::kBadRecordLength);
    EXPECT_EQ(keyfile::create_data("X.DAT", 2049), Status::kBadRecordLength);
    EXPECT_EQ(keyfile::create_index("", 7), Status::kEmptyName);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "X.NDX"));
}

}  // namespace
}  // namespace keyfile_test
