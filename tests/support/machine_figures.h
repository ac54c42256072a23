#pragma once
// Disk and memory figures a test chooses, for as long as the object lives:
// every drive reports the same total and free bytes, and the memory figures
// come from a /proc of the test's own.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/status.h"

namespace test_support {

class FixedDiskSpace {
public:
    FixedDiskSpace(std::uint64_t total, std::uint64_t free, base::Status status = base::Status::kOk);
    ~FixedDiskSpace();
    FixedDiskSpace(const FixedDiskSpace&) = delete;
    FixedDiskSpace& operator=(const FixedDiskSpace&) = delete;
};

class FakeProc {
public:
    explicit FakeProc(const std::filesystem::path& dir);
    ~FakeProc();
    FakeProc(const FakeProc&) = delete;
    FakeProc& operator=(const FakeProc&) = delete;

    // meminfo holding MemAvailable alone.
    void set_free_memory_kb(std::uint64_t kb) const;
    // Any file below the directory, such as "self/status".
    void write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path dir_;
};

}  // namespace test_support
