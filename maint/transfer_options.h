#pragma once
// What the back-up and the restore are given and what they give back.
#include <cstdint>
#include <string>

namespace maint {

enum class TransferResult : int {
    kFinished = 0,  // also when the target was not chosen, or memory was short
    kCancelled = 1,
    kBadPattern = 2,
    kNoFiles = 3,
    kFailed = 4,  // an archiver or a file operation failed; the notice says which
};

struct TransferOptions {
    std::string pattern = "*.ktb";  // the data files
};

// Below this the archivers are not started.
inline constexpr std::uint64_t kArchiverMemory = 100'000;

// The pattern's file name: at most 12 characters, its dot (if any) at most at
// position 9 and at most 3 characters after the dot's position (so a name
// without a dot has at most 3).
bool valid_data_pattern(const std::string& pattern);

}  // namespace maint
