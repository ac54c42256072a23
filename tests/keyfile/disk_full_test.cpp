// A full disk: the write that does not fit returns -2, the in-memory headers
// keep their state from before the request, and the files pass the checker
// after a close. Once on a real size-limited tmpfs (where the machine allows
// the mount), once with the file access layer's growth limit.
#include <cstring>
#include <functional>

#include "index_fixture.h"
#include "keyfile/file_access.h"
#include "support/small_fs.h"

using base::Status;

namespace keyfile_test {
namespace {

struct Headers {
    std::uint8_t index[12];
    std::uint8_t data[32];
};

Headers headers_now() {
    Headers h;
    keyfile::encode_index_header(keyfile::manager().index_files[0].st.hdr, h.index);
    keyfile::encode_data_header(keyfile::manager().data_files[0].hdr, h.data);
    return h;
}

bool same(const Headers& a, const Headers& b) {
    return std::memcmp(a.index, b.index, 12) == 0 && std::memcmp(a.data, b.data, 32) == 0;
}

// Fills the disk with records, then checks the failure and what is left.
// Returns "" or what went wrong.
std::string fill_until_full(const std::function<void()>& make_disk_small) {
    keyfile::reset_index_manager();
    if (keyfile::start_index_manager(3, 2) != Status::kOk) return "BTINIT";
    if (keyfile::create_index("T.NDX", 7) != Status::kOk || keyfile::create_data("T.DAT", 109) != Status::kOk)
        return "make";
    if (keyfile::open_index("T.NDX", 0, 18) != Status::kOk ||
        keyfile::open_data("T.DAT", 0, 18) != Status::kOk)
        return "open";
    make_disk_small();
    std::string record(109, 'r');
    int added = 0, failures = 0;
    for (int i = 0; i < 20000 && failures < 50; ++i) {
        Headers before = headers_now();
        Status rc = keyfile::add_record(0, 0, key7(i * 7919 % 20000), record);
        if (rc == Status::kOk) {
            ++added;
            continue;
        }
        if (rc != Status::kShortTransfer) return "ADDREC returned " + base::to_string(rc);
        if (!same(before, headers_now())) return "headers changed by a failed ADDREC";
        ++failures;
    }
    if (failures == 0) return "the disk never filled";
    // Deleting rewrites blocks in place, which still fits.
    for (int i = 0; i < 30; ++i) base::ignore_status(keyfile::delete_record(0, 0, key7(i * 7919 % 20000)));
    std::int32_t count = 0;
    int k = 0, handle = 0;
    // The file is open: the count is there.
    base::ignore_status(keyfile::index_info(0, k, count, handle));
    if (keyfile::close_index(0) != Status::kOk || keyfile::close_data(0) != Status::kOk)
        return "close failed";
    std::string findings = keyfile::describe(keyfile::check_index_file("T.NDX")) +
                           keyfile::describe(keyfile::check_data_file("T.DAT"));
    if (!findings.empty()) return "after close:\n" + findings;
    if (keyfile::open_index("T.NDX", 0, 18) != Status::kOk) return "reopen";
    std::int32_t walked = 0, recno = 0;
    std::string key;
    while (keyfile::next_key(0, key, recno) == Status::kOk) ++walked;
    if (walked != count)
        return "walk found " + std::to_string(walked) + " of " + std::to_string(count) + " keys";
    keyfile::reset_index_manager();
    return "";
}

TEST(DiskFullTest, OnASmallFileSystem) {
    auto r = test_support::run_on_small_fs(64, [](const std::filesystem::path& dir) {
        test_support::ChangeDir cd(dir);
        return fill_until_full([] {});
    });
    if (!r.ran) GTEST_SKIP() << r.skip_reason;
    EXPECT_EQ(r.failure, "");
}

TEST(DiskFullTest, WithTheGrowthLimit) {
    for (std::uint64_t limit : {0u, 700u, 5000u, 40000u}) {
        test_support::TempDir dir;
        test_support::ChangeDir cd(dir.path());
        EXPECT_EQ(fill_until_full([limit] { keyfile::fa_limit_growth(limit); }), "") << "limit " << limit;
        keyfile::fa_unlimit_growth();
    }
}

// The split of a full node needs new nodes at the end of the file while the
// new record reuses a freed one: the refused insert must leave that record's
// link alone, or the free-record chain would lead into record bytes.
TEST_F(IndexTest, RefusedSplitKeepsTheFreedRecordInTheChain) {
    open_pair(7, 20);
    for (int i = 1; i <= 41; ++i)
        ASSERT_EQ(keyfile::add_record(0, 0, key7(i), "r"), Status::kOk);  // node 1 is full
    ASSERT_EQ(keyfile::create_index("S.NDX", 3), Status::kOk);
    ASSERT_EQ(keyfile::open_index("S.NDX", 1, 18), Status::kOk);
    ASSERT_EQ(keyfile::add_record(1, 0, "X", "x"), Status::kOk);
    ASSERT_EQ(keyfile::delete_record(1, 0, "X"), Status::kOk);  // record 42 heads the free chain
    std::string before = bytes("T.DAT");
    keyfile::fa_limit_growth(0);
    EXPECT_EQ(keyfile::add_record(0, 0, key7(42), "new record"), Status::kShortTransfer);
    keyfile::fa_unlimit_growth();
    EXPECT_TRUE(bytes("T.DAT") == before);
    expect_sound();
    ASSERT_EQ(keyfile::add_record(0, 0, key7(42), "new record"), Status::kOk);
    std::int32_t recno = 0;
    ASSERT_EQ(keyfile::find_key(0, key7(42), recno), Status::kOk);
    EXPECT_EQ(recno, 42);
    expect_sound();
}

}  // namespace
}  // namespace keyfile_test
