#pragma once
// The tree engine's moves over one index file. They work on the file's
// in-memory state (position, path, header), are given the manager's state and
// the key, and report kOk, a tree condition (kNotFound, kEndOfIndex,
// kTopOfIndex, kCorruptIndex ...) or a transfer failure.
#include <cstdint>

#include "base/status.h"
#include "keyfile/manager_state.h"

namespace keyfile {

// One request as the engine sees it: the manager's state, the files, the key
// and the request's record number, all given; nothing is read from elsewhere.
struct Request {
    Manager& mgr;
    int code = 0;
    IndexFile* f = nullptr;
    DataFile* d = nullptr;        // null for requests that use no data file
    std::uint8_t* key = nullptr;  // k bytes: the key to find, add or delete; a step's key comes back in it
    std::uint32_t record =
        0;  // the record of a key added with its number; a key-only step's comes back in it
};

// First entry whose key is >= key (the count when all are smaller).
int search_node(const std::uint8_t* node, const std::uint8_t* key, int k, bool& equal);

void reset_position(IndexState& st);

// Find from the root: 0 with the position on the key, 200 with the position in
// the gap where it belongs.
[[nodiscard]] base::Status descend_to(Manager& mgr, IndexFile& f, const std::uint8_t* key);

// Next and Previous from the position; on 0 the position is on an entry whose
// node is in the node buffer.
[[nodiscard]] base::Status step_next(Manager& mgr, IndexFile& f);
[[nodiscard]] base::Status step_prev(Manager& mgr, IndexFile& f);

// Descends from (N, s) through the pointers left of slot s down to the lowest
// gap of that subtree, pushing the path.
[[nodiscard]] base::Status descend_left(Manager& mgr, IndexFile& f);

// Requests 4, 5, 7 and 8, 9.
[[nodiscard]] base::Status tree_insert(Request& r);
[[nodiscard]] base::Status tree_delete(Request& r);

}  // namespace keyfile
