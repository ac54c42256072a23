#pragma once
// Find first / find next: the entries of one directory that match a DOS
// wildcard pattern ("C:\DATA\*.KTB", "*.ZIP"). Names are the host's, shown as
// they are, even when they are not 8.3.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace os {

// Attribute bits as DOS reports them.
constexpr int kAttrDirectory = 0x10;
constexpr int kAttrArchive = 0x20;

struct FindEntry {
    std::string name;
    std::uint64_t size = 0;
    std::time_t modified = 0;
    int attributes = 0;  // kAttrArchive for a file, kAttrDirectory for a directory
};

// What find next continues from. Entries are in byte order of their names.
struct FindState {
    std::vector<FindEntry> entries;
    std::size_t next = 0;
};

// Regular files match always; directories (other than "." and "..") only
// when attributes holds kAttrDirectory. Status::kNoMoreFiles when nothing matches,
// Status::kPathNotFound for a missing directory, or the drive's error.
[[nodiscard]] base::Status find_first(std::string_view pattern, int attributes, FindState& state,
                                      FindEntry& entry);
[[nodiscard]] base::Status find_next(FindState& state, FindEntry& entry);

}  // namespace os
