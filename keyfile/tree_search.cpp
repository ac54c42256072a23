#include <cassert>
#include <cstring>

#include "base/status.h"
#include "keyfile/node_transfer.h"
#include "keyfile/tree.h"

namespace keyfile {

using base::Status;
namespace {

// Saves st.node, so it must run before st.node is set to the child. The saved slot is the entry
// just after the child's subtree. The depth check keeps the write inside path and also ends a
// descent through pointers that form a loop.
Status push_level(Manager& mgr, IndexState& st, int slot) {
    if (st.depth == kMaxDepth) return LW_CORRUPT(mgr, Status::kCorruptIndex, "tree deeper than 10 levels");
    st.path[st.depth++] = {st.node, static_cast<std::int16_t>(slot), 1};
    return Status::kOk;
}

void pop_level(IndexState& st) {
    assert(st.depth > 0);
    const PathLevel& l = st.path[--st.depth];
    st.node = l.node;
    st.slot = l.slot;
    st.between = l.between;
}

std::uint64_t load_big_endian(const std::uint8_t* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return __builtin_bswap64(x);
}

// Unsigned byte order over k bytes, eight at a time. The last piece is read
// as eight bytes and cut: a key in a node is followed by its 5-byte record
// number and pointer, and no capacity that passes the open check lets the
// last entry end past byte 510, so the read stays inside the node buffer
// (and inside the 64-byte key buffer, where pieces start at byte 56 at most).
inline int compare_keys(const std::uint8_t* a, const std::uint8_t* b, int k) {
    for (; k >= 8; k -= 8, a += 8, b += 8) {
        std::uint64_t x = load_big_endian(a), y = load_big_endian(b);
        if (x != y) return x < y ? -1 : 1;
    }
    if (k == 0) return 0;
    // For k = 10 the loop leaves k = 2, and a shift by 48 keeps the two top bytes. The return for
    // k = 0 is needed because a shift by 64 is undefined.
    const int shift = 64 - 8 * k;
    std::uint64_t x = load_big_endian(a) >> shift, y = load_big_endian(b) >> shift;
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

// Returns the first slot whose key is not below the wanted one. With keys 10, 20, 30, a search for
// 25 sets lo = 2, then hi = 2, and returns 2; 40 returns 3, the count, where no entry may be read.
int search_node(const std::uint8_t* node, const std::uint8_t* key, int k, bool& equal) {
    // Entries are in ascending order, so halving finds the same entry as a scan from 0.
    assert(k >= 1 && k <= kMaxKeyLength);
    int e = entry_width(k);
    int lo = 0, hi = node_count(node);
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (compare_keys(node + key_offset(mid, e), key, k) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    equal = lo < node_count(node) && compare_keys(node + key_offset(lo, e), key, k) == 0;
    return lo;
}

void reset_position(IndexState& st) {
    // Node 0 tells step_next to start from the root; it sets between itself then.
    st.node = 0;
    st.slot = 0;
    st.depth = 0;
}

Status descend_to(Manager& mgr, IndexFile& f, const std::uint8_t* key) {
    IndexState& st = f.st;
    int k = st.hdr.key_length;
    st.depth = 0;
    st.node = st.hdr.root;
    st.between = 0;
    for (;;) {
        // Branch nodes are searched where they lie; the node the find ends at
        // is loaded, as the steps from it need it in the node buffer.
        const std::uint8_t* b = nullptr;
        if (Status rc = view_node(mgr, f, st.node, b); rc != Status::kOk) return rc;
        bool equal = false;
        st.slot = search_node(b, key, k, equal);
        std::uint16_t child = equal ? 0 : left_pointer(b, st.slot, entry_width(k));
        if (child == 0 && b != f.buffer.data())
            if (Status rc = load_node(mgr, f, st.node); rc != Status::kOk) return rc;
        if (equal) {
            st.between = 0;
            return Status::kOk;
        }
        st.between = 1;
        if (child == 0) return Status::kNotFound;
        if (Status rc = push_level(mgr, st, st.slot); rc != Status::kOk) return rc;
        st.node = child;
    }
}

Status descend_left(Manager& mgr, IndexFile& f) {
    IndexState& st = f.st;
    int e = entry_width(st.hdr.key_length);
    for (;;) {
        std::uint16_t child = left_pointer(f.buffer.data(), st.slot, e);
        if (child == 0) return Status::kOk;
        if (Status rc = push_level(mgr, st, st.slot); rc != Status::kOk) return rc;
        st.node = child;
        if (Status rc = load_node(mgr, f, st.node); rc != Status::kOk) return rc;
        st.slot = 0;
        st.between = 1;
    }
}

Status step_next(Manager& mgr, IndexFile& f) {
    IndexState& st = f.st;
    bool descend = true;
    if (st.node == 0) {
        st.node = st.hdr.root;
        st.slot = 0;
        st.between = 1;
        if (Status rc = load_node(mgr, f, st.node); rc != Status::kOk) return rc;
    } else {
        if (Status rc = load_node(mgr, f, st.node); rc != Status::kOk) return rc;
        // In a gap, slot is already the next entry and nothing unvisited lies below it. From an
        // entry, the subtree on its right comes first.
        if (st.between == 1) {
            descend = false;
        } else {
            st.slot += 1;
            st.between = 1;
        }
    }
    if (descend)
        if (Status rc = descend_left(mgr, f); rc != Status::kOk) return rc;
    // A popped slot is the parent's entry after the finished subtree. At the root the position
    // stays behind the last entry, so step_prev can turn back from there.
    while (st.slot >= node_count(f.buffer.data())) {
        if (st.depth == 0) return Status::kEndOfIndex;
        pop_level(st);
        if (Status rc = load_node(mgr, f, st.node); rc != Status::kOk) return rc;
    }
    assert(st.slot >= 0 && st.slot < node_count(f.buffer.data()));
    st.between = 0;
    return Status::kOk;
}

Status step_prev(Manager& mgr, IndexFile& f) {
    IndexState& st = f.st;
    int e = entry_width(st.hdr.key_length);
    if (Status rc = load_node(mgr, f, st.node); rc != Status::kOk) return rc;
    st.slot -= 1;
    st.between = 1;
    // slot + 1 is the old slot at first, then each child's count, which is its rightmost pointer.
    // The descent so ends at the largest smaller entry.
    for (std::uint16_t child = left_pointer(f.buffer.data(), st.slot + 1, e); child != 0;
         child = left_pointer(f.buffer.data(), st.slot + 1, e)) {
        if (Status rc = push_level(mgr, st, st.slot + 1); rc != Status::kOk) return rc;
        st.node = child;
        if (Status rc = load_node(mgr, f, st.node); rc != Status::kOk) return rc;
        st.slot = node_count(f.buffer.data()) - 1;
    }
    for (;;) {
        const std::uint8_t* b = f.buffer.data();
        if (st.slot < 0) {
            // Nothing left of the gap here: node 1's sentinel ends the walk.
            if (b[key_offset(0, e)] == 0 || st.depth == 0) {
                reset_position(st);
                return Status::kTopOfIndex;
            }
            pop_level(st);
            st.slot -= 1;
        } else if (st.slot >= node_count(b)) {
            if (st.depth == 0) {
                reset_position(st);
                return Status::kTopOfIndex;
            }
            pop_level(st);
        } else {
            break;
        }
        if (Status rc = load_node(mgr, f, st.node); rc != Status::kOk) return rc;
    }
    assert(st.slot >= 0 && st.slot < node_count(f.buffer.data()));
    st.between = 0;
    return Status::kOk;
}

}  // namespace keyfile
