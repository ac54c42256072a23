// The free-memory figures, read from /proc files written by the test.
#include "os/memory_figures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

using test_support::TempDir;
using test_support::write_file;

constexpr const char* kMeminfo =
    "MemTotal:       32000000 kB\n"
    "MemFree:        19957296 kB\n"
    "MemAvailable:   23767900 kB\n"
    "SwapFree:          10240 kB\n"
    "CommitLimit:    12340348 kB\n"
    "Committed_AS:     372280 kB\n";

class FakeProc : public ::testing::Test {
protected:
    TempDir proc;
    void SetUp() override {
        std::filesystem::create_directories(proc / "self");
        os::set_proc_dir(proc.str());
    }
    void TearDown() override { os::set_proc_dir(""); }
    void write(const std::string& name, const std::string& text) { write_file(proc / name, text); }
};

TEST_F(FakeProc, EachAreaHasItsFigure) {
    write("meminfo", kMeminfo);
    write("self/status", "Name:\tledgerwick\nVmStk:\t     132 kB\nVmRSS:\t    5000 kB\n");
    write("self/limits",
          "Limit                     Soft Limit           Hard Limit           Units     \n"
          "Max stack size            8388608              unlimited            bytes     \n");
    EXPECT_EQ(os::free_memory_bytes(), 23767900ull * 1024);
    const os::MemoryFigures m = os::memory_figures();
    EXPECT_EQ(m.common, 19957296ull * 1024);
    EXPECT_EQ(m.temp, 10240ull * 1024);
    EXPECT_EQ(m.far_heap, 23767900ull * 1024);
    EXPECT_EQ(m.stack, 8388608ull - 132 * 1024);
    EXPECT_EQ(m.system, (12340348ull - 372280) * 1024);
}

// Without a stack limit the stack can grow as far as memory lets it; a
// system that has promised more than its limit has nothing left to promise.
TEST_F(FakeProc, NoStackLimitAndOvercommit) {
    write("meminfo", "MemAvailable: 4096 kB\nCommitLimit: 100 kB\nCommitted_AS: 900 kB\n");
    write("self/status", "VmStk: 132 kB\n");
    write("self/limits", "Max stack size            unlimited            unlimited            bytes\n");
    const os::MemoryFigures m = os::memory_figures();
    EXPECT_EQ(m.stack, 4096u * 1024);
    EXPECT_EQ(m.system, 0u);
}

TEST_F(FakeProc, WhatCannotBeReadIsZero) {
    EXPECT_EQ(os::free_memory_bytes(), 0u);
    write("meminfo", "MemAvailableX: 99 kB\nMemAvailable: lots\n");
    EXPECT_EQ(os::free_memory_bytes(), 0u);
    const os::MemoryFigures m = os::memory_figures();
    EXPECT_EQ(m.common, 0u);
    EXPECT_EQ(m.system, 0u);
}

TEST(MemoryFigures, TheRealProcHasAFreeMemoryFigure) { EXPECT_GT(os::free_memory_bytes(), 0u); }

}  // namespace
