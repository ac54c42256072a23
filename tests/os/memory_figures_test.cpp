#include "os/memory_figures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The figure is MemAvailable, read past the lines before it (some of which
// carry no unit), in bytes.
TEST(MemoryFigures, FreeMemoryIsMemAvailableInBytes) {
    std::ifstream meminfo("/proc/meminfo");
    if (!meminfo) GTEST_SKIP() << "no /proc/meminfo";
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string rest;
    while (meminfo >> key >> kilobytes && key != "MemAvailable:") std::getline(meminfo, rest);
    ASSERT_EQ(key, "MemAvailable:");
    const std::uint64_t bytes = os::free_memory_bytes();
    EXPECT_EQ(bytes % 1024, 0u);
    // The machine's figure moves between the two reads; it stays near.
    EXPECT_NEAR(static_cast<double>(bytes), static_cast<double>(kilobytes) * 1024, 512.0 * 1024 * 1024);
}

}  // namespace
