// Byte layouts of new and changed index and data files, and the refusals of
// the file management calls.
#include "index_fixture.h"

namespace ndx_test {
namespace {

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
    ASSERT_EQ(ndx::MAKENDX("JobNdx.KTB", 7), 0);
    std::string f = bytes("JobNdx.KTB");
    ASSERT_EQ(f.size(), 1024u);
    EXPECT_EQ(hex_prefix(f, 12), "2A 01 00 01 00 00 00 00 02 00 07 2A");
    EXPECT_EQ(f.substr(12, 478 - 12), std::string(478 - 12, '\0'));
    EXPECT_EQ(f.substr(478, 2), "\r\n");
    EXPECT_EQ(f[511], '\x1a');
    for (int i = 480; i < 511; ++i) EXPECT_TRUE(f[i] >= 0x20 && f[i] < 0x7f) << i;
    EXPECT_EQ(f[512], '\x01');
    EXPECT_EQ(f.substr(513), std::string(511, '\0'));
}

TEST_F(FormatTest, CapacityFollowsKeyLength) {
    struct Case { int k; int m; } cases[] = {{1, 84}, {4, 56}, {7, 42}, {17, 23}, {64, 7}};
    for (auto c : cases) {
        std::string name = "K" + std::to_string(c.k) + ".NDX";
        ASSERT_EQ(ndx::MAKENDX(name, c.k), 0);
        EXPECT_EQ(static_cast<unsigned char>(bytes(name)[11]), c.m) << c.k;
    }
}

TEST_F(FormatTest, FullNodeOfKeyLength17Uses509Bytes) {
    ASSERT_EQ(ndx::MAKENDX("D.NDX", 17), 0);
    ASSERT_EQ(ndx::OPENNDX("D.NDX", 0, 18), 0);
    for (int i = 1; i <= 22; ++i) ASSERT_EQ(ndx::ADDKEYREC(0, "K" + key7(i), i), 0);
    ASSERT_EQ(ndx::CLOSENDX(0), 0);
    std::string node1 = bytes("D.NDX").substr(512, 512);
    EXPECT_EQ(node1[0], 23);
    EXPECT_NE(node1.substr(3 + 22 * 22, 17), std::string(17, '\0'));
    EXPECT_EQ(node1.substr(509), std::string(3, '\0'));
}

TEST_F(FormatTest, NewDataFileWithRecordLength109) {
    ASSERT_EQ(ndx::MAKEDAT("Jobs.KTB", 109), 0);
    std::string f = bytes("Jobs.KTB");
    ASSERT_EQ(f.size(), 32u);
    EXPECT_EQ(hex_prefix(f, 16), "53 6D 00 00 00 00 00 00 00 01 00 00 00 00 00 00");
    EXPECT_EQ(f.substr(12), std::string(20, '\0'));
}

TEST_F(FormatTest, FreedRecordIsReused) {
    open_pair(7, 109);
    std::string rec(109, 'r');
    ASSERT_EQ(ndx::ADDREC(0, 0, "A", rec), 0);
    ASSERT_EQ(ndx::FLUSHDAT(0, -1), 0);
    std::string f = bytes("T.DAT");
    ASSERT_EQ(f.size(), 141u);  // the record lies at 32 to 140
    EXPECT_EQ(hex_prefix(f.substr(3, 9), 9), "01 00 00 00 00 00 02 00 00");
    EXPECT_EQ(f.substr(32), rec);

    ASSERT_EQ(ndx::DELREC(0, 0, "A"), 0);
    ASSERT_EQ(ndx::FLUSHDAT(0, -1), 0);
    f = bytes("T.DAT");
    EXPECT_EQ(hex_prefix(f.substr(3, 9), 9), "00 00 00 01 00 00 02 00 00");
    EXPECT_EQ(f.substr(32, 3), std::string(3, '\0'));
    EXPECT_EQ(f.substr(35), rec.substr(3));

    std::string back;
    EXPECT_EQ(ndx::READREC(0, 1, back), 0);
    EXPECT_EQ(back, std::string(3, '\0') + rec.substr(3));

    ASSERT_EQ(ndx::ADDREC(0, 0, "B", "second"), 0);
    ASSERT_EQ(ndx::CLOSEDAT(0), 0);
    f = bytes("T.DAT");
    EXPECT_EQ(f.size(), 141u);
    EXPECT_EQ(hex_prefix(f.substr(3, 9), 9), "01 00 00 00 00 00 02 00 00");
    EXPECT_EQ(hex_prefix(f.substr(13, 3), 3), "01 00 00");  // the current record at close
    EXPECT_EQ(f.substr(32, 6), "second");
}

TEST_F(FormatTest, HeadersReachTheDiskAtFlushAndClose) {
    open_pair(7, 20);
    std::string before = bytes("T.NDX").substr(0, 12);
    ASSERT_EQ(ndx::ADDREC(0, 0, "A", "x"), 0);
    EXPECT_EQ(bytes("T.NDX").substr(0, 12), before);
    EXPECT_EQ(bytes("T.DAT")[3], 0);  // live count still 0 on disk
    EXPECT_EQ(bytes("T.DAT").size(), 52u);  // the record itself is written at once
    ASSERT_EQ(ndx::FLUSHNDX(0, -1), 0);
    ASSERT_EQ(ndx::FLUSHDAT(0, -1), 0);
    EXPECT_EQ(bytes("T.NDX")[3], 2);
    EXPECT_EQ(bytes("T.DAT")[3], 1);
}

TEST_F(FormatTest, SignatureU) {
    ASSERT_EQ(ndx::MAKENDX("U.NDX", 4), 0);
    std::string f = bytes("U.NDX");
    f[0] = 'U';
    test_support::write_file(dir_ / "U.NDX", f);
    EXPECT_EQ(ndx::OPENNDX("U.NDX", 0, 18), 0);
    EXPECT_EQ(ndx::CLOSENDX(0), 0);
    EXPECT_EQ(bytes("U.NDX")[0], 'U');
}

TEST_F(FormatTest, WrongSignatureIsRefused) {
    ASSERT_EQ(ndx::MAKENDX("I.NDX", 7), 0);
    ASSERT_EQ(ndx::MAKEDAT("D.DAT", 10), 0);
    EXPECT_EQ(ndx::OPENNDX("D.DAT", 0, 18), ndx::kBadSignature);
    EXPECT_EQ(ndx::OPENDAT("I.NDX", 0, 18), ndx::kBadSignature);
    EXPECT_EQ(ndx::FREENDX(), 0);
    EXPECT_EQ(ndx::FREEDAT(), 0);
    // Refused files are closed again: they can be opened exclusively at once.
    EXPECT_EQ(ndx::OPENNDX("I.NDX", 0, 18), 0);
    EXPECT_EQ(ndx::OPENDAT("D.DAT", 0, 18), 0);
}

TEST_F(FormatTest, MakeRefusals) {
    ASSERT_EQ(ndx::MAKENDX("E.NDX", 7), 0);
    test_support::write_file(dir_ / "E.NDX", "keep me");
    EXPECT_EQ(ndx::MAKENDX("e.ndx", 7), ndx::kFileExists);
    EXPECT_EQ(ndx::MAKEDAT("E.NDX", 10), ndx::kFileExists);
    EXPECT_EQ(bytes("E.NDX"), "keep me");
    EXPECT_EQ(ndx::MAKENDX("X.NDX", 0), ndx::kBadKeyLength);
    EXPECT_EQ(ndx::MAKENDX("X.NDX", 65), ndx::kBadKeyLength);
    EXPECT_EQ(ndx::MAKEDAT("X.DAT", 2), ndx::kBadRecordLength);
    EXPECT_EQ(ndx::MAKEDAT("X.DAT", 2049), ndx::kBadRecordLength);
    EXPECT_EQ(ndx::MAKENDX("", 7), ndx::kEmptyName);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "X.NDX"));
}

}  // namespace
}  // namespace ndx_test
