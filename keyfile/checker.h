#pragma once
// The invariant checker: reads one index or data file and lists every way in
// which it breaks the layout's invariants (ordering, entry counts, free
// chains, node bounds, cycles). An empty list means the file is sound. It
// only reads, through its own descriptor, and never loops on a damaged file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace keyfile {

struct Finding {
    std::uint32_t where = 0;  // node or record number; 0 for the header
    std::string text;
};

// A file on disk, with the header as it lies there.
std::vector<Finding> check_index_file(std::string_view name);
std::vector<Finding> check_data_file(std::string_view name);

// An open file, with its in-memory header (the disk header is current only
// after a flush or close).
std::vector<Finding> check_open_index(int index_no);
std::vector<Finding> check_open_data(int data_no);

std::string describe(const std::vector<Finding>& findings);

}  // namespace keyfile
