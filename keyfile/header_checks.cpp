/*
 * Decides whether the header of an index or data file can describe that file, and names the first
 * fault met. The header's numbers are tested against each other and the file's length first; only
 * a header that passes goes on to the tests that read the free chain, and for an index the root
 * node. That order matters, because the reading tests index and subtract with values the first
 * tests have bounded. Inspection by name opens the file read-only, runs both stages and adds a
 * count from the header.
 */
#include "keyfile/header_checks.h"

#include <vector>

#include "keyfile/file_access.h"

namespace keyfile {

using base::Status;
namespace {

HeaderCheck damaged(std::string what) { return {HeaderVerdict::kDamaged, std::move(what)}; }
HeaderCheck unflushed(std::string what) { return {HeaderVerdict::kUnflushed, std::move(what)}; }

// Compares the length the header gives with the file's.
HeaderCheck compare_length(std::uint64_t expected, std::uint64_t file_size) {
    if (file_size < expected) return damaged("the file is shorter than its header says");
    if (file_size > expected) return unflushed("the file is longer than its header says");
    return {};
}

template <std::size_t N, typename Decode, typename Check, typename Count>
FileInspection inspect(std::string_view name, Decode decode, Check check, Count count) {
    FileInspection out;
    int handle = -1;
    std::uint64_t size = 0;
    if (out.status = fa_open(name, 0, handle, size); out.status != Status::kOk) return out;
    std::uint8_t header[N];
    // A file too short for a header counts as damaged, not as a failed read, so status stays kOk.
    // When the read below fails, check keeps its default kSound instead, so status has to be
    // looked at before check.
    if (size < N) {
        out.check = damaged("the file is shorter than a header");
    } else if (out.status = fa_read(handle, 0, header, N); out.status == Status::kOk) {
        const auto h = decode(header);
        out.check = check(handle, h, size);
        out.count = count(h);
    }
    // The file was only read: a failed close loses nothing.
    base::ignore_status(fa_close(handle));
    return out;
}

bool all_zero(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != 0) return false;
    return true;
}

// The free-node chain and the nodes in use, for a header that fits the length.
HeaderCheck check_index_contents(int handle, const IndexHeader& h) {
    std::vector<bool> free(h.next_node, false);
    std::uint32_t chain = 0;
    Block b{};
    for (std::uint32_t n = h.first_free; n != 0; n = base::get16(b.data())) {
        // Tested before free[n] is touched, since the flags cover only numbers below next_node.
        // With the cycle test below, this ends the walk after at most next_node - 2 reads.
        if (n >= h.next_node) return damaged("its free-node chain leads beyond its next node number");
        // While node 1 holds the sentinel alone it is a count byte of 1 and then zeros, which the
        // all-zero test below would take for a free node.
        if (n == 1) return damaged("its free-node chain holds node 1, the node of the sentinel key");
        if (free[n]) return damaged("its free-node chain runs in a cycle");
        free[n] = true;
        ++chain;
        if (fa_read(handle, static_cast<std::uint64_t>(n) * kBlockSize, b.data(), kBlockSize) != Status::kOk)
            return damaged("its free-node chain leads beyond the end of the file");
        if (!all_zero(b.data() + 2, kBlockSize - 2))
            return damaged("its free-node chain leads to a node in use");
    }
    // No node in use holds more than m entries.
    const std::uint32_t in_use = h.next_node - 1 - chain;
    // The chain can hold at most nodes 2 to next_node - 1, so in_use is at least 1. With next_node
    // 5, one free node and capacity 33, three nodes are in use and 99 entries is the limit.
    if (h.entry_count > static_cast<std::uint64_t>(in_use) * h.capacity)
        return damaged("its entry count is more than its nodes in use can hold");
    // Either way the number is below next_node, so it can index the flags.
    const std::uint32_t root = h.entry_count == 1 ? 1 : h.root;
    if (free[root]) return damaged("its root node is a free node");
    if (fa_read(handle, static_cast<std::uint64_t>(root) * kBlockSize, b.data(), kBlockSize) != Status::kOk)
        return damaged("its root node lies beyond the end of the file");
    const int c = node_count(b.data());
    if (c == 0 || c > h.capacity) return damaged("its root node is no node in use");
    if (h.entry_count == 1 && c != 1)
        return damaged("its entry count is 1 but node 1 holds more than the sentinel");
    if (static_cast<std::uint32_t>(c) > h.entry_count)
        return damaged("its entry count is less than its root holds");
    const int e = entry_width(h.key_length);
    bool leaf = true;
    // A node of c entries has c + 1 pointers, hence i <= c. Only when all of them are 0 is the
    // root the whole tree, and its count then has to equal the header's. With a child the total
    // stays unproved, as no further node is read.
    for (int i = 0; i <= c && leaf; ++i) leaf = left_pointer(b.data(), i, e) == 0;
    if (leaf && static_cast<std::uint32_t>(c) != h.entry_count)
        return damaged("its root is a node without children that does not hold all its entries");
    return {};
}

// The free-record chain holds exactly the records the counts leave free:
// a link to a live record reads as a link beyond the records, or makes the
// chain too long or too short.
HeaderCheck check_data_contents(int handle, const DataHeader& h) {
    // Neither subtraction wraps: check_data_header has refused a next_record of 0 and a live count
    // above used. With next_record 11 and 7 live records, used is 10 and the chain has to hold 3.
    const std::uint32_t used = h.next_record - 1;
    const std::uint32_t free_records = used - h.live_count;
    std::uint32_t chain = 0;
    for (std::uint32_t r = h.first_free; r != 0;) {
        if (r > used) return damaged("its free-record chain leads beyond its next record number");
        // This also stops a chain that runs in a circle, so no flag per record is needed.
        if (++chain > free_records)
            return damaged("its free-record chain holds more records than its live count leaves free");
        std::uint8_t link[3];
        if (fa_read(handle, record_offset(r, h.record_length), link, 3) != Status::kOk)
            return damaged("its free-record chain leads beyond the end of the file");
        r = base::get24(link);
    }
    if (chain != free_records)
        return damaged("its free-record chain holds fewer records than its live count leaves free");
    return {};
}

}  // namespace

HeaderCheck check_index_header(const IndexHeader& h, std::uint64_t file_size) {
    if (h.signature != '*' && h.signature != 'U') return damaged("it is not an index file");
    if (const char* fault = index_header_fault(h)) return damaged(fault);
    if (h.next_node < 2 || h.next_node > kMaxNode + 1)
        return damaged("its next node number is outside 2 to 65535");
    if (h.entry_count == 0) return damaged("its entry count is 0 (the sentinel key is always counted)");
    if (h.entry_count > 1 + static_cast<std::uint64_t>(h.next_node - 1) * h.capacity)
        return damaged("its entry count is more than its nodes can hold");
    if (h.entry_count > 1 && (h.root == 0 || h.root >= h.next_node))
        return unflushed("its root node lies beyond its next node number");
    if (h.first_free >= h.next_node) return unflushed("its first free node lies beyond its next node number");
    // Blocks 0 to next_node - 1 make up the file: with next_node 2, the header block and node 1,
    // the length has to be 1024.
    return compare_length(static_cast<std::uint64_t>(h.next_node) * kBlockSize, file_size);
}

HeaderCheck check_data_header(const DataHeader& h, std::uint64_t file_size) {
    if (h.signature != 'S') return damaged("it is not a data file");
    if (h.record_length < kMinRecordLength || h.record_length > kMaxRecordLength)
        return damaged("its record length is outside 3 to 2048");
    if (h.next_record == 0) return damaged("its next record number is 0");
    const std::uint32_t used = h.next_record - 1;
    if (h.live_count > used) return damaged("it counts more live records than it has records");
    if (h.first_free > used) return unflushed("its first free record lies beyond its next record number");
    // The offset where the next record would begin is the length the file should have.
    return compare_length(record_offset(h.next_record, h.record_length), file_size);
}

HeaderCheck check_index_file_header(int handle, const IndexHeader& h, std::uint64_t file_size) {
    HeaderCheck c = check_index_header(h, file_size);
    return c.verdict == HeaderVerdict::kSound ? check_index_contents(handle, h) : c;
}

HeaderCheck check_data_file_header(int handle, const DataHeader& h, std::uint64_t file_size) {
    HeaderCheck c = check_data_header(h, file_size);
    return c.verdict == HeaderVerdict::kSound ? check_data_contents(handle, h) : c;
}

FileInspection inspect_index_file(std::string_view name) {
    return inspect<kIndexHeaderBytes>(name, decode_index_header, check_index_file_header,
                                      [](const IndexHeader& h) { return h.entry_count - 1; });
}

FileInspection inspect_data_file(std::string_view name) {
    return inspect<kDataHeaderBytes>(name, decode_data_header, check_data_file_header,
                                     [](const DataHeader& h) { return h.live_count; });
}

}  // namespace keyfile
