// Damaged files (tests/keyfile/data, written by make_damaged.py) are refused or
// answered with a code: never a crash, an out-of-bounds read or a loop.
#include <filesystem>
#include <functional>

#include "index_fixture.h"

namespace ndx_test {
namespace {

namespace fs = std::filesystem;

struct Damaged {
    const char* file;
    int open_status;
    std::function<int()> probe;  // run when the open succeeded
    int probe_status;
};

std::string key, rec;

int walk() {
    int rc = ndx::GETFIRST(0, 0, key, rec);
    for (int i = 0; rc == 0 && i < 1000; ++i) rc = ndx::GETNEXT(0, 0, key, rec);
    return rc;
}

// The keys alone, from the position an open leaves (reset).
int walk_keys() {
    int recno = 0;
    int rc = 0;
    for (int i = 0; rc == 0 && i < 1000; ++i) rc = ndx::NEXTKEY(0, key, recno);
    return rc;
}

int find(const char* k) { return ndx::GETEQ(0, 0, k, rec); }

// The damaged file of the case, copied into the test's directory.
class DamagedFileTest : public IndexTest, public ::testing::WithParamInterface<Damaged> {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(LW_SOURCE_DIR) / "tests/keyfile/data" / GetParam().file, dir_ / GetParam().file);
    }
};

std::string file_stem(const ::testing::TestParamInfo<Damaged>& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
}

class SafetyTest : public DamagedFileTest {};
class DamagedDataTest : public DamagedFileTest {};

TEST_P(SafetyTest, DamagedIndexIsAnsweredWithACode) {
    const Damaged& d = GetParam();
    ASSERT_EQ(ndx::MAKEDAT("T.DAT", 20), 0);
    ASSERT_EQ(ndx::OPENDAT("T.DAT", 0, 18), 0);
    ASSERT_EQ(ndx::OPENNDX(d.file, 0, 18), d.open_status);
    if (d.open_status != 0) {
        EXPECT_EQ(ndx::FREENDX(), 0);
        return;
    }
    EXPECT_EQ(d.probe(), d.probe_status);
    // Whatever else is asked, the answers are codes.
    walk();
    int recno = 0;
    ndx::LASTKEY(0, key, recno);
    for (int i = 0; i < 120; ++i) ndx::ADDKEYREC(0, key7(i), 0);
    for (int i = 0; i < 120; i += 2) ndx::DELKEY(0, key7(i));
    walk();
    EXPECT_EQ(ndx::CLOSENDX(0), 0);
    // The index of record_beyond_data is sound in itself: only its data file is short.
    EXPECT_EQ(ndx::check_index_file(d.file).empty(), d.probe_status == ndx::kBadRecordNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SafetyTest,
    ::testing::Values(Damaged{"truncated_header.ndx", ndx::kShortTransfer, nullptr, 0},
                      Damaged{"bad_signature.ndx", ndx::kBadSignature, nullptr, 0},
                      Damaged{"key_length_0.ndx", ndx::kCorruptIndex, nullptr, 0},
                      Damaged{"key_length_65.ndx", ndx::kCorruptIndex, nullptr, 0},
                      Damaged{"capacity_0.ndx", ndx::kCorruptIndex, nullptr, 0},
                      Damaged{"capacity_past_node.ndx", ndx::kCorruptIndex, nullptr, 0},
                      Damaged{"count_over_capacity.ndx", 0, walk, ndx::kCorruptIndex},
                      Damaged{"pointer_above_65534.ndx", 0, walk_keys, ndx::kCorruptIndex},
                      Damaged{"pointer_beyond_nodes.ndx", 0, [] { return find("C"); }, ndx::kCorruptIndex},
                      Damaged{"truncated_node.ndx", 0, [] { return find("C"); }, ndx::kShortTransfer},
                      Damaged{"cycle.ndx", 0, [] { return find("Z"); }, ndx::kCorruptIndex},
                      Damaged{"deep.ndx", 0, [] { return find("0"); }, ndx::kCorruptIndex},
                      Damaged{"free_cycle.ndx", 0, [] { return find("A"); }, 0},
                      Damaged{"record_beyond_data.ndx", 0, [] { return find("A"); }, ndx::kBadRecordNumber}),
    file_stem);

TEST_P(DamagedDataTest, DamagedDataFileIsAnsweredWithACode) {
    const Damaged& d = GetParam();
    ASSERT_EQ(ndx::MAKENDX("T.NDX", 7), 0);
    ASSERT_EQ(ndx::OPENNDX("T.NDX", 0, 18), 0);
    ASSERT_EQ(ndx::OPENDAT(d.file, 0, 18), d.open_status);
    if (d.open_status != 0) {
        EXPECT_EQ(ndx::FREEDAT(), 0);
        return;
    }
    EXPECT_FALSE(ndx::check_open_data(0).empty());
    EXPECT_EQ(d.probe(), d.probe_status);
    for (int i = 0; i < 5; ++i) ndx::ADDREC(0, 0, key7(i), "r");
    for (int i = 1; i <= 12; ++i) ndx::READREC(0, i, rec);
    walk();
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDataTest,
    ::testing::Values(Damaged{"bad_signature.dat", ndx::kBadSignature, nullptr, 0},
                      Damaged{"record_length_2.dat", ndx::kBadSignature, nullptr, 0},
                      Damaged{"record_length_5000.dat", ndx::kBadSignature, nullptr, 0},
                      Damaged{"truncated_records.dat", 0, [] { return ndx::READREC(0, 5, rec); }, ndx::kShortTransfer},
                      Damaged{"free_beyond_records.dat", 0, [] { return ndx::ADDREC(0, 0, "A", "r"); },
                              ndx::kBadRecordNumber},
                      Damaged{"free_cycle.dat", 0, [] { return ndx::ADDREC(0, 0, "A", "r"); }, 0}),
    file_stem);

// A record refused as beyond the file leaves the headers as they were.
TEST_F(IndexTest, RefusedRecordKeepsTheHeaders) {
    fs::copy_file(fs::path(LW_SOURCE_DIR) / "tests/keyfile/data/free_beyond_records.dat", dir_ / "F.DAT");
    ASSERT_EQ(ndx::MAKENDX("T.NDX", 7), 0);
    ASSERT_EQ(ndx::OPENNDX("T.NDX", 0, 18), 0);
    ASSERT_EQ(ndx::OPENDAT("F.DAT", 0, 18), 0);
    EXPECT_EQ(ndx::ADDREC(0, 0, "A", "r"), ndx::kBadRecordNumber);
    EXPECT_EQ(key_count(), 0);
    EXPECT_EQ(ndx::manager().dat[0].hdr.first_free, 99u);
    EXPECT_EQ(ndx::manager().dat[0].hdr.live_count, 1u);
    EXPECT_STRNE(ndx::manager().corrupt.what, "");
}

}  // namespace
}  // namespace ndx_test
