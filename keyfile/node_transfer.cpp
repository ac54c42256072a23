#include "keyfile/node_transfer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/status.h"
#include "keyfile/file_access.h"

namespace keyfile {

using base::Status;
namespace {

std::uint64_t block_offset(std::uint32_t n) { return static_cast<std::uint64_t>(n) * kBlockSize; }

Status failed_transfer(Manager& mgr, Status rc) {
    mgr.abandoned = true;
    return rc;
}

Status check_node_number(Manager& mgr, const IndexFile& f, std::uint32_t n) {
    if (n == 0 || n > kMaxNode)
        return LW_CORRUPT(mgr, Status::kCorruptIndex, "node pointer outside 1 to 65534");
    // next_node is the lowest number not yet handed out: when it is 5, only nodes 1 to 4 pass.
    if (n >= f.st.hdr.next_node)
        return LW_CORRUPT(mgr, Status::kCorruptIndex, "node pointer beyond the nodes taken");
    return Status::kOk;
}

// Reads block n into the node buffer as it lies, with no look at its
// contents. from_disk tells whether it was read from the file: the node
// buffer and the cache hold only nodes checked when read or written by the
// engine, never a free block.
Status read_block(Manager& mgr, IndexFile& f, std::uint32_t n, bool& from_disk) {
    from_disk = false;
    if (Status rc = check_node_number(mgr, f, n); rc != Status::kOk) return rc;
    if (f.st.cached == n) return Status::kOk;
    f.st.cached = 0;
    if (!(f.use_cache && cache_get(f.cache, n, f.st.hdr.key_length, f.buffer.data()))) {
        if (Status rc = fa_read(f.handle, block_offset(n), f.buffer.data(), kBlockSize); rc != Status::kOk)
            return failed_transfer(mgr, rc);
        from_disk = true;
    }
    f.st.cached = static_cast<std::uint16_t>(n);
    return Status::kOk;
}

Status write_block(Manager& mgr, IndexFile& f, std::uint32_t n) {
    if (n == 0 || n > kMaxNode) return abandon_request(mgr, Status::kIndexFull);
    f.st.cached = 0;
    f.unflushed = true;
    if (Status rc = fa_write(f.handle, block_offset(n), f.buffer.data(), kBlockSize); rc != Status::kOk) {
        // The cached image may no longer match the disk, so the next load of n has to read the
        // file.
        if (f.use_cache) cache_drop(f.cache, n);
        return failed_transfer(mgr, rc);
    }
    if (f.use_cache) cache_put(f.cache, n, f.st.hdr.key_length, f.buffer.data());
    f.st.cached = static_cast<std::uint16_t>(n);
    return Status::kOk;
}

// Records 1 to limit may be read or written.
Status check_record_number(Manager& mgr, std::uint32_t r, std::uint32_t limit) {
    if (r == 0) return abandon_request(mgr, Status::kRecordZero);
    if (r > kMaxRecord) return abandon_request(mgr, Status::kDataFull);
    if (r > limit) return LW_CORRUPT(mgr, Status::kBadRecordNumber, "record number beyond the data file");
    return Status::kOk;
}

Status record_transfer(Manager& mgr, DataFile& d, std::uint32_t r, bool write, void* buf, std::size_t n) {
    assert(n <= static_cast<std::size_t>(d.hdr.record_length));
    if (Status rc = check_record_number(mgr, r, d.hdr.next_record - 1); rc != Status::kOk) return rc;
    std::uint64_t pos = record_offset(r, d.hdr.record_length);
    Status rc = Status::kOk;
    if (write) {
        d.unflushed = true;
        rc = fa_write(d.handle, pos, buf, n);
        // The size only grows: 100 bytes written at 950 take 1000 to 1050, while the same write at
        // 200 changes nothing. window_read limits its read-ahead by it.
        if (rc == Status::kOk) d.size = std::max(d.size, pos + n);
        window_wrote(d.window, pos, buf, n, rc == Status::kOk);
    } else {
        rc = d.use_cache ? window_read(d.window, d.handle, d.size, pos, buf, n)
                         : fa_read(d.handle, pos, buf, n);
    }
    return rc == Status::kOk ? Status::kOk : failed_transfer(mgr, rc);
}

// Why a node just read breaks the tree's rules, or nullptr. Only what the
// node in hand shows: 1 to m entries in ascending key order, the sentinel
// at entry 0 of node 1 and no other key starting with a zero byte, child
// pointers to nodes taken other than itself, and zeros after the last entry.
const char* node_fault(const IndexFile& f, std::uint32_t n) {
    const std::uint8_t* b = f.buffer.data();
    const int k = f.st.hdr.key_length;
    const int e = entry_width(k);
    const int c = node_count(b);
    if (c > f.st.hdr.capacity) return "entry count above the node capacity";
    if (c == 0) return "node in the tree holds no entry";
    for (int i = 0; i < c; ++i) {
        const std::uint8_t* key = b + key_offset(i, e);
        if (n == 1 && i == 0) {
            if (key[0] != 0 || std::memcmp(key, key + 1, static_cast<std::size_t>(k - 1)) != 0 ||
                entry_record(b, 0, k) != 0)
                return "no sentinel key at entry 0 of node 1";
        } else if (key[0] == 0) {
            return "key starting with a zero byte besides the sentinel";
        }
        if (i > 0 && std::memcmp(key - e, key, static_cast<std::size_t>(k)) >= 0) return "keys out of order";
    }
    for (int i = 0; i <= c; ++i) {
        const std::uint16_t child = left_pointer(b, i, e);
        if (child != 0 && (child >= f.st.hdr.next_node || child == n))
            return "child pointer outside the nodes taken";
    }
    static constexpr Block kZeros{};
    const int used = node_used_bytes(c, e);
    if (std::memcmp(b + used, kZeros.data(), static_cast<std::size_t>(kBlockSize - used)) != 0)
        return "bytes after the last entry are not zero";
    return nullptr;
}

}  // namespace

Status report_corrupt(Manager& mgr, Status code, const char* what, const char* file, int line) {
    mgr.corrupt = {code, what, file, line};
    mgr.abandoned = true;
    return code;
}

Status abandon_request(Manager& mgr, Status code) {
    mgr.abandoned = true;
    return code;
}

Status load_node(Manager& mgr, IndexFile& f, std::uint32_t n) {
    bool from_disk = false;
    if (Status rc = read_block(mgr, f, n, from_disk); rc != Status::kOk) return rc;
    if (!from_disk) return Status::kOk;
    if (const char* fault = node_fault(f, n)) {
        f.st.cached = 0;
        return LW_CORRUPT(mgr, Status::kCorruptIndex, fault);
    }
    if (f.use_cache) cache_put(f.cache, n, f.st.hdr.key_length, f.buffer.data());
    return Status::kOk;
}

Status view_node(Manager& mgr, IndexFile& f, std::uint32_t n, const std::uint8_t*& b) {
    b = f.buffer.data();
    if (f.st.cached != n && f.use_cache) {
        if (Status rc = check_node_number(mgr, f, n); rc != Status::kOk) return rc;
        if (const std::uint8_t* whole = cache_whole(f.cache, n)) {
            b = whole;
            return Status::kOk;
        }
    }
    return load_node(mgr, f, n);
}

Status store_node(Manager& mgr, IndexFile& f, std::uint32_t n, const std::uint8_t* image) {
    // Every node the engine writes keeps the capacity the open checked.
    assert(node_count(image) <= f.st.hdr.capacity);
    int used = node_used_bytes(node_count(image), entry_width(f.st.hdr.key_length));
    assert(used <= kBlockSize);
    if (image != f.buffer.data()) std::memcpy(f.buffer.data(), image, used);
    // Clears what a longer node left in the buffer; pack_node packs a leaf only if everything
    // after its used part is zero.
    std::memset(f.buffer.data() + used, 0, kBlockSize - used);
    return write_block(mgr, f, n);
}

Status free_node(Manager& mgr, IndexFile& f, std::uint32_t n) {
    f.buffer.fill(0);
    base::put16(f.buffer.data(), f.st.hdr.first_free);
    if (Status rc = write_block(mgr, f, n); rc != Status::kOk) return rc;
    // A free block is no node to search.
    f.st.cached = 0;
    if (f.use_cache) cache_drop(f.cache, n);
    f.st.hdr.first_free = static_cast<std::uint16_t>(n);
    return Status::kOk;
}

Status take_node(Manager& mgr, IndexFile& f, std::uint16_t& n, bool& appended) {
    IndexHeader& h = f.st.hdr;
    if (h.first_free != 0) {
        if (h.first_free == 1) return LW_CORRUPT(mgr, Status::kCorruptIndex, "node 1 in the free-node chain");
        bool from_disk = false;
        if (Status rc = read_block(mgr, f, h.first_free, from_disk); rc != Status::kOk) return rc;
        f.st.cached = 0;  // a free block is no node to search
        // Only a freed node is reused: its link within the file, zeros after it.
        const std::uint8_t* b = f.buffer.data();
        const std::uint16_t link = base::get16(b);
        if (link >= h.next_node || link == h.first_free ||
            std::any_of(b + 2, b + kBlockSize, [](std::uint8_t x) { return x != 0; }))
            return LW_CORRUPT(mgr, Status::kCorruptIndex, "free-node chain leads to a node in use");
        n = h.first_free;
        h.first_free = link;
        appended = false;
        return Status::kOk;
    }
    if (h.next_node == 0 || h.next_node > kMaxNode) return abandon_request(mgr, Status::kIndexFull);
    n = h.next_node++;
    appended = true;
    return Status::kOk;
}

Status load_record(Manager& mgr, DataFile& d, std::uint32_t r) {
    if (r == 0) return Status::kOk;
    note_transfer_used(mgr, d.hdr.record_length);
    return record_transfer(mgr, d, r, false, mgr.xfer.data(), d.hdr.record_length);
}

Status store_record(Manager& mgr, DataFile& d, std::uint32_t r) {
    return record_transfer(mgr, d, r, true, mgr.xfer.data(), d.hdr.record_length);
}

Status take_record(Manager& mgr, DataFile& d, std::uint32_t& r) {
    DataHeader& h = d.hdr;
    if (h.first_free == 0) {
        // 207 or 209 when the next record number cannot be written.
        if (Status rc = check_record_number(mgr, h.next_record, h.next_record); rc != Status::kOk) return rc;
        r = h.next_record++;
        return Status::kOk;
    }
    // Only a slot of a sound chain is reused: one the counts leave free, whose
    // link stays within the records.
    if (h.live_count >= h.next_record - 1)
        return LW_CORRUPT(mgr, Status::kCorruptIndex, "free-record chain with no record free");
    std::uint8_t link[3];
    if (Status rc = record_transfer(mgr, d, h.first_free, false, link, 3); rc != Status::kOk) return rc;
    const std::uint32_t next = base::get24(link);
    if (next >= h.next_record || next == h.first_free ||
        (next == 0) != (h.live_count + 1 == h.next_record - 1))
        return LW_CORRUPT(mgr, Status::kCorruptIndex, "free-record chain leads to a record in use");
    r = h.first_free;
    h.first_free = next;
    return Status::kOk;
}

// Overwrites only the first 3 bytes of record r. A link of 0 ends the chain, since take_record
// treats a zero head as an empty one.
Status write_link(Manager& mgr, DataFile& d, std::uint32_t r, std::uint32_t link) {
    std::uint8_t b[3];
    base::put24(b, link);
    return record_transfer(mgr, d, r, true, b, 3);
}

}  // namespace keyfile
