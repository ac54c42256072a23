#pragma once
// What the back-up and the restore are given and what they give back.
#include <cstdint>
#include <string>

#include "base/status.h"
#include "os/drives.h"
#include "os/memory_figures.h"

namespace maint {

enum class TransferResult : int {
    kFinished = 0,  // also when the target was not chosen, or memory was short
    kCancelled = 1,
    kBadPattern = 2,
    kNoFiles = 3,
    kFailed = 4,  // an archiver or a file operation failed; the notice says which
};

using DiskSpaceQuery = base::Status (*)(char letter, std::uint64_t& total, std::uint64_t& free);
using FreeMemoryQuery = std::uint64_t (*)();

struct TransferOptions {
    std::string pattern = "*.ktb";  // the data files
    // Where the disk figures and the free memory come from (tests give a
    // 360 kB disk or a short memory).
    DiskSpaceQuery disk_space = os::disk_space;
    FreeMemoryQuery free_memory = os::free_memory_bytes;
};

// Below this the archivers are not started.
inline constexpr std::uint64_t kArchiverMemory = 100'000;

// The pattern's file name: at most 12 characters, its dot (if any) at most at
// position 9 and at most 3 characters after the dot's position (so a name
// without a dot has at most 3).
bool valid_data_pattern(const std::string& pattern);

// A regular file at a DOS path, its names in any case: how both commands
// look for a copy that should have arrived.
bool file_is_there(const std::string& dos_path);

}  // namespace maint
