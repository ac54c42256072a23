#pragma once
// Node and record transfers of the engine. Each read checks the number against
// the file before touching it; each failure marks the running request as
// abandoned, so that its header changes are dropped.
#include <cstdint>

#include "base/status.h"
#include "keyfile/manager_state.h"

namespace keyfile {

// Records where a damaged file was noticed, abandons the request and returns code.
[[nodiscard]] base::Status report_corrupt(Manager& mgr, base::Status code, const char* what, const char* file,
                                          int line);
#define LW_CORRUPT(mgr, code, what) ::keyfile::report_corrupt((mgr), (code), (what), __FILE__, __LINE__)

// Abandons the running request with a refusal that leaves the file unchanged.
[[nodiscard]] base::Status abandon_request(Manager& mgr, base::Status code);

// Makes node n the node buffer's contents: no read when it is already there.
// Refuses node numbers outside 1..65534 or not yet taken, and entry counts
// above the capacity, with 210.
[[nodiscard]] base::Status load_node(Manager& mgr, IndexFile& f, std::uint32_t n);
// Node n's bytes for a search that passes through it: the node buffer when n is
// there, the cache's copy of a branch node in place (no copy into the buffer,
// which keeps its node), else node n loaded as by load_node.
[[nodiscard]] base::Status view_node(Manager& mgr, IndexFile& f, std::uint32_t n, const std::uint8_t*& b);
// Writes image (entry count c, zero beyond 3 + c * E) as node n; the node
// buffer then holds it. 208 for n = 0 or above 65534.
[[nodiscard]] base::Status store_node(Manager& mgr, IndexFile& f, std::uint32_t n, const std::uint8_t* image);
// Puts node n at the head of the free-node chain.
[[nodiscard]] base::Status free_node(Manager& mgr, IndexFile& f, std::uint32_t n);
// Takes a node for a split or a new root: the head of the free chain, else the
// next node number. appended tells whether it lies beyond the file's nodes.
[[nodiscard]] base::Status take_node(Manager& mgr, IndexFile& f, std::uint16_t& n, bool& appended);

// Record r into the transfer buffer; r = 0 reads nothing. 224 beyond the file.
[[nodiscard]] base::Status load_record(Manager& mgr, DataFile& d, std::uint32_t r);
// The transfer buffer's first L bytes as record r.
[[nodiscard]] base::Status store_record(Manager& mgr, DataFile& d, std::uint32_t r);
// Takes a number for a new record: the head of the free-record chain (which
// moves to its link), else the next record number. Nothing is written.
[[nodiscard]] base::Status take_record(Manager& mgr, DataFile& d, std::uint32_t& r);
[[nodiscard]] base::Status write_link(Manager& mgr, DataFile& d, std::uint32_t r, std::uint32_t link);

}  // namespace keyfile
