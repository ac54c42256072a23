/*
 * Checks the structure of index and data files and returns what it finds as a list of findings,
 * without changing the files. A file is checked either by name, with its header read from disk, or
 * while open, with the header the manager holds in memory. Both ways end in check_index or
 * check_data. The index check walks the tree first, then the chain of free nodes, and last looks
 * for nodes that neither walk reached.
 */
#include "keyfile/checker.h"

#include <sys/stat.h>

#include <cstring>

#include "base/status.h"
#include "keyfile/file_access.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"

namespace keyfile {

using base::Status;
namespace {

struct Source {
    int handle = -1;
    std::uint64_t size = 0;
};

// One object serves one run. The findings list is held by reference and must outlive it; the
// header is a copy.
class IndexCheck {
public:
    IndexCheck(const IndexHeader& h, Source src, std::vector<Finding>& out) : h_(h), src_(src), out_(out) {}

    void run() {
        // Faults in the header end the run at once, because the key length, node count and root
        // used below come from it.
        if (h_.signature != '*' && h_.signature != 'U') return add(0, "signature is not \"*\" or \"U\"");
        if (const char* fault = index_header_fault(h_)) return add(0, fault);
        if (h_.next_node < 2) return add(0, "next node number below 2");
        k_ = h_.key_length;
        e_ = entry_width(k_);
        state_.assign(h_.next_node, kUnseen);
        // Node n starts at n * kBlockSize, so with next_node 4 the nodes 1 to 3 end at four
        // blocks.
        if (src_.size < static_cast<std::uint64_t>(h_.next_node) * kBlockSize)
            add(0, "file shorter than its nodes");
        // An index whose only entry is the sentinel is walked from node 1, whatever the root field
        // says.
        visit(h_.entry_count == 1 ? 1 : h_.root, 0);
        if (entries_ != h_.entry_count)
            add(0, "entry count " + std::to_string(h_.entry_count) + " but " + std::to_string(entries_) +
                       " entries in the tree");
        if (!sentinel_seen_) add(1, "no sentinel key at entry 0 of node 1");
        // Has to follow the tree walk: a node that is both in the tree and free is recognised by
        // its kInTree mark.
        check_free_chain();
        // When the walk gives up on a node, the nodes below it may stay unseen and be reported
        // here too, so one fault can bring several findings.
        for (std::uint32_t n = 1; n < h_.next_node; ++n)
            if (state_[n] == kUnseen) add(n, "node neither in the tree nor in the free chain");
    }

private:
    enum : std::uint8_t { kUnseen, kInTree, kFree };

    void add(std::uint32_t where, std::string text) { out_.push_back({where, std::move(text)}); }

    // Must pass before state_ is indexed, as that has next_node slots. The finding is filed under
    // from, the node holding the bad number, or 0 for the header.
    bool valid_number(std::uint32_t n, std::uint32_t from, const char* what) {
        if (n == 0 || n > kMaxNode || n >= h_.next_node) {
            add(from, std::string(what) + " " + std::to_string(n) + " outside the nodes taken");
            return false;
        }
        return true;
    }

    bool read(std::uint32_t n, Block& b) {
        if (fa_read(src_.handle, static_cast<std::uint64_t>(n) * kBlockSize, b.data(), kBlockSize) !=
            Status::kOk) {
            add(n, "node lies beyond the end of the file");
            return false;
        }
        return true;
    }

    void visit(std::uint32_t n, int depth, std::uint32_t from = 0) {
        if (!valid_number(n, from, "node pointer")) return;
        if (state_[n] != kUnseen) return add(n, "node reached twice (a cycle or a shared subtree)");
        // Marked before its children are visited, so a pointer back to this node is caught and the
        // recursion ends.
        state_[n] = kInTree;
        if (depth > kMaxDepth) return add(n, "more than 10 nodes above this node");
        Block b;
        if (!read(n, b)) return;
        int c = node_count(b.data());
        if (c > h_.capacity) return add(n, "entry count above the node capacity");
        if (c == 0) add(n, "node in the tree holds no entry");
        for (int i = node_used_bytes(c, e_); i < kBlockSize; ++i)
            if (b[i] != 0) {
                add(n, "bytes after the last entry are not zero");
                break;
            }
        // Visits the entries in key order: the child left of each entry, then the entry, and at i
        // == c the rightmost child, which has no entry after it. A node with two entries thus has
        // three child pointers to follow.
        for (int i = 0; i <= c; ++i) {
            if (std::uint16_t child = left_pointer(b.data(), i, e_); child != 0) visit(child, depth + 1, n);
            if (i < c) entry(n, i, b.data() + key_offset(i, e_), entry_record(b.data(), i, k_));
        }
    }

    void entry(std::uint32_t n, int slot, const std::uint8_t* key, std::uint32_t record) {
        bool zero_key = key[0] == 0;
        if (entries_ == 0) {
            static const std::uint8_t zeros[kMaxKeyLength] = {};
            // The first entry in key order must be the sentinel: an all-zero key with record 0, at
            // slot 0 of node 1.
            sentinel_seen_ = n == 1 && slot == 0 && std::memcmp(key, zeros, k_) == 0 && record == 0;
        } else {
            if (zero_key) add(n, "key starting with a zero byte besides the sentinel");
            // Compares with the entry visited just before, even across nodes. Equal keys count as
            // out of order too, so duplicates are reported.
            if (std::memcmp(previous_, key, k_) >= 0)
                add(n, "keys out of order at entry " + std::to_string(slot));
        }
        std::memcpy(previous_, key, k_);
        ++entries_;
    }

    void check_free_chain() {
        std::uint32_t from = 0;
        for (std::uint32_t n = h_.first_free; n != 0;) {
            if (!valid_number(n, from, "free-node link")) return;
            if (state_[n] == kFree) return add(n, "free-node chain runs in a cycle");
            if (state_[n] == kInTree) return add(n, "node in the tree is also in the free chain");
            state_[n] = kFree;
            Block b;
            if (!read(n, b)) return;
            // The first two bytes hold the link to the next free node; the rest must be zero.
            for (int i = 2; i < kBlockSize; ++i)
                if (b[i] != 0) {
                    add(n, "free node holds more than its link");
                    break;
                }
            from = n;
            n = base::get16(b.data());
        }
    }

    IndexHeader h_;
    Source src_;
    std::vector<Finding>& out_;
    int k_ = 0;
    int e_ = 0;
    // One mark per node number; slot 0 is unused because nodes count from 1.
    std::vector<std::uint8_t> state_;
    std::uint32_t entries_ = 0;
    bool sentinel_seen_ = false;
    std::uint8_t previous_[kMaxKeyLength] = {};
};

void check_index(const IndexHeader& h, Source src, std::vector<Finding>& out) {
    IndexCheck(h, src, out).run();
}

void check_data(const DataHeader& h, Source src, std::vector<Finding>& out) {
    if (h.signature != 'S') return out.push_back({0, "signature is not \"S\""});
    if (h.record_length < kMinRecordLength || h.record_length > kMaxRecordLength)
        return out.push_back({0, "record length outside 3 to 2048"});
    if (h.next_record == 0 || h.next_record > kMaxRecord + 1)
        return out.push_back({0, "next record number outside 1 to 16,777,216"});
    // Records count from 1, so next_record 11 means ten records taken.
    std::uint32_t used = h.next_record - 1;
    // The offset of the next record to be taken is also the end of the last one in use.
    if (src.size < record_offset(h.next_record, h.record_length))
        out.push_back({0, "file shorter than its records"});
    std::vector<bool> free(h.next_record, false);
    std::uint32_t chain = 0;
    for (std::uint32_t r = h.first_free, from = 0; r != 0;) {
        // This test must come before free is indexed, which has slots up to used.
        if (r > used)
            return out.push_back({from, "free-record link " + std::to_string(r) + " beyond the records"});
        if (free[r]) return out.push_back({r, "free-record chain runs in a cycle"});
        free[r] = true;
        ++chain;
        // The link fits in every record, as lengths below 3 were refused above.
        std::uint8_t link[3];
        if (fa_read(src.handle, record_offset(r, h.record_length), link, 3) != Status::kOk)
            return out.push_back({r, "free record lies beyond the end of the file"});
        from = r;
        r = base::get24(link);
    }
    // Each record taken is either live or in the free chain: with ten taken and three free, the
    // live count must be 7.
    if (h.live_count + chain != used)
        out.push_back({0, "live count " + std::to_string(h.live_count) + " and " + std::to_string(chain) +
                              " free records do not make " + std::to_string(used)});
}

// N is the header size in bytes. A file that cannot be opened or is too short gives a finding
// instead of an error status, so callers have just the list to look at.
template <std::size_t N, typename Decode, typename Check>
std::vector<Finding> check_named(std::string_view name, Decode decode, Check check) {
    std::vector<Finding> out;
    Source src;
    if (Status rc = fa_open(name, 0, src.handle, src.size); rc != Status::kOk) {
        out.push_back({0, "cannot be opened (error " + base::to_string(rc) + ")"});
        return out;
    }
    std::uint8_t header[N];
    if (fa_read(src.handle, 0, header, N) != Status::kOk)
        out.push_back({0, "file shorter than its header"});
    else
        check(decode(header), src, out);
    // The file was only read: a failed close loses nothing.
    base::ignore_status(fa_close(src.handle));
    return out;
}

// Borrows the handle of an open file and asks for its present size; the file stays open after the
// check.
Source open_source(int handle) {
    struct stat st {};
    fstat(handle, &st);
    return {handle, static_cast<std::uint64_t>(st.st_size)};
}

}  // namespace

std::vector<Finding> check_index_file(std::string_view name) {
    return check_named<kIndexHeaderBytes>(name, decode_index_header, check_index);
}

std::vector<Finding> check_data_file(std::string_view name) {
    return check_named<kDataHeaderBytes>(name, decode_data_header, check_data);
}

std::vector<Finding> check_open_index(int index_no) {
    std::vector<Finding> out;
    // The number is checked before it indexes the manager's table.
    if (Status rc = check_index_number(index_no); rc != Status::kOk) {
        out.push_back({0, "index number not open (" + base::to_string(rc) + ")"});
        return out;
    }
    const IndexFile& f = manager().index_files[index_no];
    check_index(f.st.hdr, open_source(f.handle), out);
    return out;
}

std::vector<Finding> check_open_data(int data_no) {
    std::vector<Finding> out;
    if (Status rc = check_data_number(data_no); rc != Status::kOk) {
        out.push_back({0, "data number not open (" + base::to_string(rc) + ")"});
        return out;
    }
    const DataFile& d = manager().data_files[data_no];
    check_data(d.hdr, open_source(d.handle), out);
    return out;
}

// Gives one line per finding, such as "12: node reached twice (a cycle or a shared subtree)", and
// an empty string when there are none. The number is a node or record, or 0 for the header or the
// file as a whole.
std::string describe(const std::vector<Finding>& findings) {
    std::string s;
    for (const auto& f : findings) s += std::to_string(f.where) + ": " + f.text + "\n";
    return s;
}

}  // namespace keyfile
