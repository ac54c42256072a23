/*
 * Judges whether a decoded header fits the length of its file. The tests run in order and the
 * first that fails gives the verdict: damaged for values that cannot be right, unflushed where the
 * file seems to have moved on since its header was written. The length is compared last, because
 * it is computed from fields the earlier tests have bounded. The inspect functions apply the same
 * tests to a file given by name, which they open and close themselves.
 */
#include "keyfile/header_checks.h"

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

// Status and check answer different questions: status tells whether the file could be opened and
// read, check what its header is worth. A file shorter than N bytes is therefore damaged with
// status kOk, and no read is tried on it.
template <std::size_t N, typename Decode, typename Check>
FileInspection inspect(std::string_view name, Decode decode, Check check) {
    FileInspection out;
    int handle = -1;
    std::uint64_t size = 0;
    if (out.status = fa_open(name, 0, handle, size); out.status != Status::kOk) return out;
    std::uint8_t header[N];
    if (size < N) {
        out.check = damaged("the file is shorter than a header");
    } else if (out.status = fa_read(handle, 0, header, N); out.status == Status::kOk) {
        out.check = check(decode(header), size);
    }
    // The file was only read: a failed close loses nothing.
    base::ignore_status(fa_close(handle));
    return out;
}

}  // namespace

HeaderCheck check_index_header(const IndexHeader& h, std::uint64_t file_size) {
    if (h.signature != '*' && h.signature != 'U') return damaged("it is not an index file");
    if (const char* fault = index_header_fault(h)) return damaged(fault);
    if (h.next_node < 2 || h.next_node > kMaxNode + 1)
        return damaged("its next node number is outside 2 to 65535");
    if (h.entry_count == 0) return damaged("its entry count is 0 (the sentinel key is always counted)");
    // Nodes 1 to next_node - 1 hold at most capacity entries each, plus 1 for the sentinel:
    // next_node 3 and capacity 10 allow 21. The cast makes the product 64 bits wide.
    if (h.entry_count > 1 + static_cast<std::uint64_t>(h.next_node - 1) * h.capacity)
        return damaged("its entry count is more than its nodes can hold");
    // An entry count of 1 is the sentinel alone, so the root is not tested then.
    if (h.entry_count > 1 && (h.root == 0 || h.root >= h.next_node))
        return unflushed("its root node lies beyond its next node number");
    if (h.first_free >= h.next_node) return unflushed("its first free node lies beyond its next node number");
    // Block 0 is the header's, so next_node is also the file's length in blocks: 2 for a newly
    // created index.
    return compare_length(static_cast<std::uint64_t>(h.next_node) * kBlockSize, file_size);
}

HeaderCheck check_data_header(const DataHeader& h, std::uint64_t file_size) {
    if (h.signature != 'S') return damaged("it is not a data file");
    if (h.record_length < kMinRecordLength || h.record_length > kMaxRecordLength)
        return damaged("its record length is outside 3 to 2048");
    // This must precede the subtraction, where 0 would wrap to the largest number and let the two
    // tests after it pass.
    if (h.next_record == 0) return damaged("its next record number is 0");
    const std::uint32_t used = h.next_record - 1;
    if (h.live_count > used) return damaged("it counts more live records than it has records");
    if (h.first_free > used) return unflushed("its first free record lies beyond its next record number");
    // The offset of the next unused record is the expected end of the file: next_record 4 and
    // length 100 give 32 + 300 = 332.
    return compare_length(record_offset(h.next_record, h.record_length), file_size);
}

FileInspection inspect_index_file(std::string_view name) {
    return inspect<kIndexHeaderBytes>(name, decode_index_header, check_index_header);
}

FileInspection inspect_data_file(std::string_view name) {
    return inspect<kDataHeaderBytes>(name, decode_data_header, check_data_header);
}

}  // namespace keyfile
