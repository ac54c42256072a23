#pragma once
// A fresh data directory as the current directory, with the manager started
// (highest index number 3, highest data number 2) and reset after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/status.h"
#include "keyfile/checker.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "keyfile/manager_state.h"
#include "support/temp_dir.h"

using base::Status;

namespace keyfile_test {

class IndexTest : public ::testing::Test {
protected:
    IndexTest() : cd_(dir_.path()) {
        keyfile::reset_index_manager();
        EXPECT_EQ(keyfile::start_index_manager(3, 2), Status::kOk);
    }
    ~IndexTest() override { keyfile::reset_index_manager(); }

    std::string bytes(const std::string& name) { return test_support::read_file(dir_ / name); }

    // Creates and opens an index (number 0) and a data file (number 0).
    void open_pair(int key_length, int record_length) {
        ASSERT_EQ(keyfile::create_index("T.NDX", key_length), Status::kOk);
        ASSERT_EQ(keyfile::create_data("T.DAT", record_length), Status::kOk);
        ASSERT_EQ(keyfile::open_index("T.NDX", 0, 18), Status::kOk);
        ASSERT_EQ(keyfile::open_data("T.DAT", 0, 18), Status::kOk);
    }

    void expect_sound(int index_no = 0, int data_no = 0) {
        auto fi = keyfile::check_open_index(index_no);
        EXPECT_TRUE(fi.empty()) << keyfile::describe(fi);
        auto fd = keyfile::check_open_data(data_no);
        EXPECT_TRUE(fd.empty()) << keyfile::describe(fd);
    }

    std::int32_t key_count(int index_no = 0) {
        int k = 0, handle = 0;
        std::int32_t n = -1;
        EXPECT_EQ(keyfile::index_info(index_no, k, n, handle), Status::kOk);
        return n;
    }

    test_support::TempDir dir_;
    test_support::ChangeDir cd_;
};

// A 7-character key from a number, as the job files use.
inline std::string key7(int n) {
    std::string s = std::to_string(n);
    return std::string(7 - s.size(), '0') + s;
}

}  // namespace keyfile_test
