// Damaged files (tests/keyfile/data, written by make_damaged.py) are refused or
// answered with a code: never a crash, an out-of-bounds read or a loop.
#include <filesystem>
#include <functional>

#include "index_fixture.h"

namespace keyfile_test {
namespace {

namespace fs = std::filesystem;

struct Damaged {
    const char* file;
    Status open_status;
    std::function<Status()> probe;  // run when the open succeeded
    Status probe_status;
};

std::string key, rec;

Status walk() {
    Status rc = keyfile::read_first(0, 0, key, rec);
    for (int i = 0; rc == Status::kOk && i < 1000; ++i) rc = keyfile::read_next(0, 0, key, rec);
    return rc;
}

// The keys alone, from the position an open leaves (reset).
Status walk_keys() {
    int recno = 0;
    Status rc = Status::kOk;
    for (int i = 0; rc == Status::kOk && i < 1000; ++i) rc = keyfile::next_key(0, key, recno);
    return rc;
}

Status find(const char* k) { return keyfile::find_equal(0, 0, k, rec); }

// The damaged file of the case, copied into the test's directory.
class DamagedFileTest : public IndexTest, public ::testing::WithParamInterface<Damaged> {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(LW_SOURCE_DIR) / "tests/keyfile/data" / GetParam().file,
                      dir_ / GetParam().file);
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
    ASSERT_EQ(keyfile::create_data("T.DAT", 20), Status::kOk);
    ASSERT_EQ(keyfile::open_data("T.DAT", 0, 18), Status::kOk);
    ASSERT_EQ(keyfile::open_index(d.file, 0, 18), d.open_status);
    if (d.open_status != Status::kOk) {
        EXPECT_EQ(keyfile::free_index_number(), 0);
        return;
    }
    EXPECT_EQ(d.probe(), d.probe_status);
    // Whatever else is asked, the answers are codes: which ones does not matter.
    base::ignore_status(walk());
    int recno = 0;
    base::ignore_status(keyfile::last_key(0, key, recno));
    for (int i = 0; i < 120; ++i) base::ignore_status(keyfile::add_key_for_record(0, key7(i), 0));
    for (int i = 0; i < 120; i += 2) base::ignore_status(keyfile::delete_key(0, key7(i)));
    base::ignore_status(walk());
    EXPECT_EQ(keyfile::close_index(0), Status::kOk);
    // The index of record_beyond_data is sound in itself: only its data file is short.
    EXPECT_EQ(keyfile::check_index_file(d.file).empty(), d.probe_status == Status::kBadRecordNumber);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SafetyTest,
    ::testing::Values(
        Damaged{"truncated_header.ndx", Status::kShortTransfer, nullptr, Status::kOk},
        Damaged{"bad_signature.ndx", Status::kBadSignature, nullptr, Status::kOk},
        Damaged{"key_length_0.ndx", Status::kCorruptIndex, nullptr, Status::kOk},
        Damaged{"key_length_65.ndx", Status::kCorruptIndex, nullptr, Status::kOk},
        Damaged{"capacity_0.ndx", Status::kCorruptIndex, nullptr, Status::kOk},
        Damaged{"capacity_past_node.ndx", Status::kCorruptIndex, nullptr, Status::kOk},
        // Its root holds more than a node can: refused at open.
        Damaged{"count_over_capacity.ndx", Status::kCorruptIndex, nullptr, Status::kOk},
        Damaged{"pointer_above_65534.ndx", Status::kOk, walk_keys, Status::kCorruptIndex},
        Damaged{"pointer_beyond_nodes.ndx", Status::kOk, [] { return find("C"); }, Status::kCorruptIndex},
        // The header promises a node the file does not hold: refused at open.
        Damaged{"truncated_node.ndx", Status::kCorruptIndex, nullptr, Status::kOk},
        Damaged{"cycle.ndx", Status::kOk, [] { return find("Z"); }, Status::kCorruptIndex},
        Damaged{"deep.ndx", Status::kOk, [] { return find("0"); }, Status::kCorruptIndex},
        // The open walks the free chain: a cycle is refused.
        Damaged{"free_cycle.ndx", Status::kCorruptIndex, nullptr, Status::kOk},
        Damaged{"record_beyond_data.ndx", Status::kOk, [] { return find("A"); }, Status::kBadRecordNumber}),
    file_stem);

TEST_P(DamagedDataTest, DamagedDataFileIsAnsweredWithACode) {
    const Damaged& d = GetParam();
    ASSERT_EQ(keyfile::create_index("T.NDX", 7), Status::kOk);
    ASSERT_EQ(keyfile::open_index("T.NDX", 0, 18), Status::kOk);
    ASSERT_EQ(keyfile::open_data(d.file, 0, 18), d.open_status);
    if (d.open_status != Status::kOk) {
        EXPECT_EQ(keyfile::free_data_number(), 0);
        return;
    }
    EXPECT_FALSE(keyfile::check_open_data(0).empty());
    EXPECT_EQ(d.probe(), d.probe_status);
    // Whatever else is asked, the answers are codes: which ones does not matter.
    for (int i = 0; i < 5; ++i) base::ignore_status(keyfile::add_record(0, 0, key7(i), "r"));
    for (int i = 1; i <= 12; ++i) base::ignore_status(keyfile::read_record(0, i, rec));
    base::ignore_status(walk());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDataTest,
    ::testing::Values(Damaged{"bad_signature.dat", Status::kBadSignature, nullptr, Status::kOk},
                      Damaged{"record_length_2.dat", Status::kBadSignature, nullptr, Status::kOk},
                      Damaged{"record_length_5000.dat", Status::kBadSignature, nullptr, Status::kOk},
                      // Headers that promise more than the file holds: refused at open.
                      Damaged{"truncated_records.dat", Status::kBadSignature, nullptr, Status::kOk},
                      Damaged{"free_beyond_records.dat", Status::kBadSignature, nullptr, Status::kOk},
                      // Free chains that lead beyond the records or run in a
                      // cycle: the open walks them and refuses.
                      Damaged{"free_link_beyond_records.dat", Status::kBadSignature, nullptr, Status::kOk},
                      Damaged{"free_cycle.dat", Status::kBadSignature, nullptr, Status::kOk}),
    file_stem);

// A freed slot whose link is damaged after the open is not reused: the add
// is refused and the headers stay as they were.
TEST_F(IndexTest, RefusedRecordKeepsTheHeaders) {
    open_pair(7, 20);
    for (const char* k : {"A", "B", "C"}) ASSERT_EQ(keyfile::add_record(0, 0, k, "r"), Status::kOk);
    ASSERT_EQ(keyfile::delete_record(0, 0, "A"), Status::kOk);
    ASSERT_EQ(keyfile::delete_record(0, 0, "B"), Status::kOk);
    // Record 2 heads the chain; its link to record 1 now reads 99.
    std::string file = bytes("T.DAT");
    file[32 + 20] = 99;
    test_support::write_file(dir_ / "T.DAT", file);
    const std::string before = bytes("T.DAT");
    EXPECT_EQ(keyfile::add_record(0, 0, "D", "r"), Status::kCorruptIndex);
    EXPECT_EQ(key_count(), 1);
    EXPECT_EQ(keyfile::manager().data_files[0].hdr.first_free, 2u);
    EXPECT_EQ(keyfile::manager().data_files[0].hdr.live_count, 1u);
    EXPECT_TRUE(bytes("T.DAT") == before);
    EXPECT_STRNE(keyfile::manager().corrupt.what, "");
}

}  // namespace
}  // namespace keyfile_test
