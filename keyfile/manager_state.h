#pragma once
// The index manager's state: the tables of open files with their in-memory
// headers, and the buffers through which the public operations hand keys,
// records and record numbers over (one request at a time). The engine's
// internals never reach it themselves: run_request hands them the state and
// the buffers as parameters. The one record is the_manager;
// reset_index_manager() puts it, the test growth limit of the file access
// layer and the change hook of os/ back as at program start (tests).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "keyfile/data_format.h"
#include "keyfile/index_format.h"
#include "keyfile/node_cache.h"
#include "keyfile/record_window.h"

namespace keyfile {

struct PathLevel {
    std::uint16_t node = 0;
    std::int16_t slot = 0;
    std::uint8_t between = 0;
};

// The in-memory header of an open index file: the file's 12 header bytes plus
// the cached node number and the position (N, s, b) with its path.
struct IndexState {
    IndexHeader hdr;
    std::uint16_t cached = 0;
    std::uint16_t node = 0;
    int slot = 0;  // -1 is the place left of entry 0
    std::uint8_t between = 0;
    std::array<PathLevel, kMaxDepth> path{};
    int depth = 0;
};

struct IndexFile {
    int handle = -1;
    bool open = false;
    bool use_cache = false;
    bool read_only = false;  // opened for reading: the header is never written back
    bool unflushed = false;  // written since it was opened or last flushed
    IndexState st;
    Block buffer{};  // the node buffer: node st.cached as it lies on disk
    NodeCache cache;
};

struct DataFile {
    int handle = -1;
    bool open = false;
    bool use_cache = false;
    bool read_only = false;  // opened for reading: the header is never written back
    bool unflushed = false;  // written since it was opened or last flushed
    DataHeader hdr;          // current is the data file's current record
    std::uint64_t size = 0;  // bytes in the file
    RecordWindow window;
};

// Where a damaged file was last noticed (for debugging).
struct CorruptSite {
    base::Status code = base::Status::kOk;
    const char* what = "";
    const char* file = "";
    int line = 0;
};

struct Manager {
    bool started = false;
    int highest_index = -1;
    int highest_data = -1;
    bool node_cache = true;  // files opened from now on keep clean-node caches and record windows
    std::uint32_t node_cache_limit = NodeCache::kDefaultLimit;  // bytes, for index files opened from now on
    std::vector<IndexFile> index_files;                         // by index number
    std::vector<DataFile> data_files;                           // by data number
    // Shared by all files.
    std::array<std::uint8_t, kMaxKeyLength> key{};
    std::array<std::uint8_t, kMaxRecordLength> xfer{};
    // Bytes of xfer past this mark are blanks, so padding a record stops there.
    std::size_t xfer_used = kMaxRecordLength;
    std::uint32_t request_record = 0;
    bool abandoned = false;  // a transfer failed: the request's header changes are dropped
    CorruptSite corrupt;
};

extern Manager the_manager;
inline Manager& manager() { return the_manager; }
void reset_index_manager();

// Copies a record into the transfer buffer, padded with blanks to its end.
void set_transfer(const std::string& record);
// Notes that the first n bytes of the transfer buffer were filled.
inline void note_transfer_used(Manager& mgr, std::size_t n) {
    if (n > mgr.xfer_used) mgr.xfer_used = n;
}

// Files opened after this call keep (true) or do without (false) the clean-node
// cache; the files written are the same either way.
void set_node_cache(bool on);
// The most bytes the node cache of an index file opened from now on takes,
// kept within NodeCache::kLeastLimit and kMostLimit.
void set_node_cache_limit(std::uint64_t bytes);

}  // namespace keyfile
