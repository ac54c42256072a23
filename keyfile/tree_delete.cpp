// Deletion: an inner entry is replaced by its successor, an emptied node is
// freed, and an underfull node is merged with a sibling only when both fit in
// one node; entries never move between siblings otherwise.
#include <cstring>

#include "keyfile/engine_request.h"
#include "base/status.h"
#include "keyfile/node_transfer.h"
#include "keyfile/tree.h"

namespace ndx {
namespace {

// Removes entry s; the pointer left of slot s becomes pointer (the non-zero
// one of the two around the entry unless the caller names one).
void remove_entry(std::uint8_t* b, int slot, int e, std::uint16_t pointer) {
    int c = node_count(b);
    std::memmove(b + key_offset(slot, e), b + key_offset(slot + 1, e), static_cast<std::size_t>(c - slot - 1) * e);
    set_left_pointer(b, slot, e, pointer);
    set_node_count(b, c - 1);
}

std::uint16_t surviving_pointer(const std::uint8_t* b, int slot, int e) {
    std::uint16_t left = left_pointer(b, slot, e);
    return left != 0 ? left : left_pointer(b, slot + 1, e);
}

struct Node {
    std::uint16_t number = 0;
    Block image{};
};

int load_copy(IndexFile& f, std::uint16_t n, Node& out) {
    if (int rc = load_node(f, n); rc != kOk) return rc;
    out.number = n;
    out.image = f.buffer;
    return kOk;
}

// Merges around parent entry ent when both pointers around it are set and the
// two nodes fit in one; the right node is freed, the left one stored, and the
// parent loses entry ent. merged tells whether it happened.
int try_merge(IndexFile& f, Node& parent, int ent, const Node& underfull, bool& merged) {
    const int k = f.st.hdr.key_length;
    const int e = entry_width(k);
    merged = false;
    std::uint16_t left_no = left_pointer(parent.image.data(), ent, e);
    std::uint16_t right_no = left_pointer(parent.image.data(), ent + 1, e);
    if (left_no == 0 || right_no == 0) return kOk;
    Node left, right;
    if (left_no == underfull.number) {
        left = underfull;
    } else if (int rc = load_copy(f, left_no, left); rc != kOk) {
        return rc;
    }
    if (right_no == underfull.number) {
        right = underfull;
    } else if (int rc = load_copy(f, right_no, right); rc != kOk) {
        return rc;
    }
    int cl = node_count(left.image.data());
    int cr = node_count(right.image.data());
    if (cl + cr + 1 > f.st.hdr.capacity) return kOk;

    std::uint8_t* lb = left.image.data();
    std::memcpy(lb + key_offset(cl, e), parent.image.data() + key_offset(ent, e), k + 3);
    std::memcpy(lb + 1 + (cl + 1) * e, right.image.data() + 1, 2 + static_cast<std::size_t>(cr) * e);
    set_node_count(lb, cl + cr + 1);
    if (int rc = free_node(f, right_no); rc != kOk) return rc;
    if (int rc = store_node(f, left_no, lb); rc != kOk) return rc;
    remove_entry(parent.image.data(), ent, e, left_no);
    merged = true;
    return kOk;
}

// Steps 5 to 8 from node cur, whose entry has been removed in its image.
// reshaped tells whether any node besides cur changed.
int settle_after_removal(IndexFile& f, Node cur, bool& reshaped) {
    IndexState& st = f.st;
    const int e = entry_width(st.hdr.key_length);
    reshaped = false;
    for (;;) {
        if (node_count(cur.image.data()) == 0) {
            reshaped = true;
            std::uint16_t p = left_pointer(cur.image.data(), 0, e);
            if (int rc = free_node(f, cur.number); rc != kOk) return rc;
            // The parent always gets the remaining pointer; the root changes
            // only when the emptied node was the root.
            if (st.depth == 0) {
                st.hdr.root = p;
                return kOk;
            }
            const PathLevel up = st.path[--st.depth];
            Node parent;
            if (int rc = load_copy(f, up.node, parent); rc != kOk) return rc;
            set_left_pointer(parent.image.data(), up.slot, e, p);
            return store_node(f, parent.number, parent.image.data());
        }
        if (int rc = store_node(f, cur.number, cur.image.data()); rc != kOk) return rc;
        if (node_count(cur.image.data()) >= st.hdr.capacity / 2 || st.depth == 0) return kOk;

        const PathLevel up = st.path[--st.depth];
        Node parent;
        if (int rc = load_copy(f, up.node, parent); rc != kOk) return rc;
        bool merged = false;
        if (up.slot > 0)
            if (int rc = try_merge(f, parent, up.slot - 1, cur, merged); rc != kOk) return rc;
        if (!merged && up.slot < node_count(parent.image.data()))
            if (int rc = try_merge(f, parent, up.slot, cur, merged); rc != kOk) return rc;
        if (!merged) return kOk;
        reshaped = true;
        cur = parent;
    }
}

// Request 8 frees the deleted entry's record.
int free_record(DataFile& d) {
    DataHeader& h = d.hdr;
    std::uint32_t r = h.current;
    h.current = 0;
    // A key added with record number 0 has no record to free.
    if (r == 0) return kRecordZero;
    if (int rc = write_link(d, r, h.first_free); rc != kOk) return rc;
    h.live_count -= 1;
    h.first_free = r;
    return kOk;
}

}  // namespace

int delete_key(Request& r) {
    IndexFile& f = *r.f;
    IndexState& st = f.st;
    const int k = st.hdr.key_length;
    const int e = entry_width(k);
    const std::uint8_t* key = manager().key.data();

    bool found = false;
    if (st.node != 0) {
        if (int rc = load_node(f, st.node); rc != kOk) return rc;
        bool equal = false;
        int s = search_node(f.buffer.data(), key, k, equal);
        if (equal) {
            st.slot = s;
            st.between = 0;
            found = true;
        }
    }
    if (!found)
        if (int rc = descend_to(f, key); rc != kOk) return rc;

    std::uint32_t record = entry_record(f.buffer.data(), st.slot, k);
    if (r.d != nullptr && record != 0 && record >= r.d->hdr.next_record)
        return LW_CORRUPT(kBadRecordNumber, "deleted key's record beyond the data file");
    st.hdr.entry_count -= 1;
    if (r.d != nullptr) r.d->hdr.current = record;

    Node cur;
    cur.number = st.node;
    cur.image = f.buffer;
    int s = st.slot;
    bool replaced = false;
    if (left_pointer(cur.image.data(), s, e) != 0 && left_pointer(cur.image.data(), s + 1, e) != 0) {
        // Inner entry: take the successor's key and record, delete the successor instead.
        st.slot = s + 1;
        st.between = 1;
        if (int rc = descend_left(f); rc != kOk) return rc;
        if (node_count(f.buffer.data()) == 0) return LW_CORRUPT(kCorruptIndex, "empty node below an entry");
        std::memcpy(cur.image.data() + key_offset(s, e), f.buffer.data() + key_offset(0, e), k + 3);
        Node successor;
        successor.number = st.node;
        successor.image = f.buffer;
        if (int rc = store_node(f, cur.number, cur.image.data()); rc != kOk) return rc;
        cur = successor;
        s = 0;
        replaced = true;
    }
    std::uint16_t surviving = surviving_pointer(cur.image.data(), s, e);
    remove_entry(cur.image.data(), s, e, surviving);
    const int depth = st.depth;
    bool reshaped = false;
    if (int rc = settle_after_removal(f, cur, reshaped); rc != kOk) return rc;

    if (!replaced && !reshaped && surviving == 0) {
        // Only this node changed and nothing hangs in the gap: finding the
        // key again would retrace the path and end in the gap at (N, s).
        st.depth = depth;
        st.slot = s;
        st.between = 1;
    } else {
        int rc = descend_to(f, key);
        if (rc == kOk) return LW_CORRUPT(kCorruptIndex, "deleted key still found");
        if (rc != kNotFound) return rc;
    }
    return r.code == kReqDeleteRecord ? free_record(*r.d) : kOk;
}

}  // namespace ndx
