#pragma once
// The file access layer: every byte the index manager moves goes through these
// calls, on top of the DOS file services. A file the redo journal tracks
// (keyfile/journal.h) has its writes held until the command is committed,
// its commits left to the journal's checkpoint and its close synced first. Results are status codes: 0, a
// DOS error number, -1 for an empty name, -2 for a short transfer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/status.h"

namespace keyfile {

[[nodiscard]] base::Status fa_create_new(std::string_view name);
[[nodiscard]] base::Status fa_open(std::string_view name, int mode, int& handle, std::uint64_t& size);
[[nodiscard]] base::Status fa_read(int handle, std::uint64_t pos, void* buf, std::size_t n);
[[nodiscard]] base::Status fa_write(int handle, std::uint64_t pos, const void* buf, std::size_t n);
// fsync, or nothing for a file the journal tracks (its checkpoint syncs it).
[[nodiscard]] base::Status fa_commit(int handle);
[[nodiscard]] base::Status fa_close(int handle);
// Cuts a file back to size bytes when it is longer (what a request that was
// given up had appended); the file's length is handed back in size_now.
[[nodiscard]] base::Status fa_cut_to(int handle, std::uint64_t size, std::uint64_t& size_now);

// Test hook standing in for a full disk: while set, writes may grow files by
// this many bytes in total; a write that would grow them further moves nothing
// and returns -2. Overwrites inside a file always fit, as on a real disk.
void fa_limit_growth(std::uint64_t bytes);
void fa_unlimit_growth();

}  // namespace keyfile
