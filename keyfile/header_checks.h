#pragma once
// The checks of a file's header against the file's length that cost nothing
// at open: a header that promises more than the file holds, or a file that
// holds more than its header knows of, is never used. The second is what a
// run leaves behind when it stops between writing through and its next flush
// (headers reach the disk at flush and close), so it is told apart.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"
#include "keyfile/data_format.h"
#include "keyfile/index_format.h"

namespace keyfile {

enum class HeaderVerdict {
    kSound,
    kUnflushed,  // the file is longer than its header says, or a chain head or root lies past it
    kDamaged,    // the header cannot describe this file
};

struct HeaderCheck {
    HeaderVerdict verdict = HeaderVerdict::kSound;
    std::string what;  // for the user: "the file is longer than its header says"
};

HeaderCheck check_index_header(const IndexHeader& h, std::uint64_t file_size);
HeaderCheck check_data_header(const DataHeader& h, std::uint64_t file_size);

// The header checked as above and then against what the file holds, read
// through handle, for a header that fits the length: every free-chain link
// leads to a freed slot within the file (a free node is its link and zeros;
// the free records are as many as the counts leave), and the entry count and
// the root fit the nodes in use. Bounded by the file: at most one read per
// free node or record and one of the root.
HeaderCheck check_index_file_header(int handle, const IndexHeader& h, std::uint64_t file_size);
HeaderCheck check_data_file_header(int handle, const DataHeader& h, std::uint64_t file_size);

// The same for a file on disk, read without a lock and without writing.
// status is kFileNotFound and the like when it cannot be read at all.
struct FileInspection {
    base::Status status = base::Status::kOk;
    HeaderCheck check;
    // As the header says: keys without the sentinel, or live records.
    std::uint32_t count = 0;
};
FileInspection inspect_index_file(std::string_view name);
FileInspection inspect_data_file(std::string_view name);

}  // namespace keyfile
