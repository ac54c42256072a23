#pragma once
// The tree engine's moves over one index file. They work on the file's
// in-memory state (position, path, header) and report 0, a tree condition
// (200, 202, 203, 210 ...) or a transfer failure.
#include <cstdint>

#include "keyfile/manager_state.h"
#include "base/status.h"

namespace keyfile {

struct Request {
    int code = 0;
    IndexFile* f = nullptr;
    DataFile* d = nullptr;  // null for requests that use no data file
};

// First entry whose key is >= key (the count when all are smaller).
int search_node(const std::uint8_t* node, const std::uint8_t* key, int k, bool& equal);

void reset_position(IndexState& st);

// Find from the root: 0 with the position on the key, 200 with the position in
// the gap where it belongs.
[[nodiscard]] base::Status descend_to(IndexFile& f, const std::uint8_t* key);

// Next and Previous from the position; on 0 the position is on an entry whose
// node is in the node buffer.
[[nodiscard]] base::Status step_next(IndexFile& f);
[[nodiscard]] base::Status step_prev(IndexFile& f);

// Descends from (N, s) through the pointers left of slot s down to the lowest
// gap of that subtree, pushing the path.
[[nodiscard]] base::Status descend_left(IndexFile& f);

// Requests 4, 5, 7 and 8, 9.
[[nodiscard]] base::Status tree_insert(Request& r);
[[nodiscard]] base::Status tree_delete(Request& r);

}  // namespace keyfile
