// Deletion: an inner entry is replaced by its successor, an emptied node is
// freed, and an underfull node is merged with a sibling only when both fit in
// one node; entries never move between siblings otherwise.
#include <cassert>
#include <cstring>

#include "base/status.h"
#include "keyfile/engine_request.h"
#include "keyfile/node_transfer.h"
#include "keyfile/tree.h"

namespace keyfile {

using base::Status;
namespace {

// Removes entry s; the pointer left of slot s becomes pointer (the non-zero
// one of the two around the entry unless the caller names one).
void remove_entry(std::uint8_t* b, int slot, int e, std::uint16_t pointer) {
    int c = node_count(b);
    assert(slot >= 0 && slot < c);
    std::memmove(b + key_offset(slot, e), b + key_offset(slot + 1, e),
                 static_cast<std::size_t>(c - slot - 1) * e);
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

Status load_copy(Manager& mgr, IndexFile& f, std::uint16_t n, Node& out) {
    if (Status rc = load_node(mgr, f, n); rc != Status::kOk) return rc;
    out.number = n;
    out.image = f.buffer;
    return Status::kOk;
}

// Merges around parent entry ent when both pointers around it are set and the
// two nodes fit in one; the right node is freed, the left one stored, and the
// parent loses entry ent. merged tells whether it happened.
Status try_merge(Manager& mgr, IndexFile& f, Node& parent, int ent, const Node& underfull, bool& merged) {
    const int k = f.st.hdr.key_length;
    const int e = entry_width(k);
    merged = false;
    std::uint16_t left_no = left_pointer(parent.image.data(), ent, e);
    std::uint16_t right_no = left_pointer(parent.image.data(), ent + 1, e);
    if (left_no == 0 || right_no == 0) return Status::kOk;
    Node left, right;
    if (left_no == underfull.number) {
        left = underfull;
    } else if (Status rc = load_copy(mgr, f, left_no, left); rc != Status::kOk) {
        return rc;
    }
    if (right_no == underfull.number) {
        right = underfull;
    } else if (Status rc = load_copy(mgr, f, right_no, right); rc != Status::kOk) {
        return rc;
    }
    int cl = node_count(left.image.data());
    int cr = node_count(right.image.data());
    if (cl + cr + 1 > f.st.hdr.capacity) return Status::kOk;

    std::uint8_t* lb = left.image.data();
    std::memcpy(lb + key_offset(cl, e), parent.image.data() + key_offset(ent, e), k + 3);
    std::memcpy(lb + 1 + (cl + 1) * e, right.image.data() + 1, 2 + static_cast<std::size_t>(cr) * e);
    set_node_count(lb, cl + cr + 1);
    if (Status rc = free_node(mgr, f, right_no); rc != Status::kOk) return rc;
    if (Status rc = store_node(mgr, f, left_no, lb); rc != Status::kOk) return rc;
    remove_entry(parent.image.data(), ent, e, left_no);
    merged = true;
    return Status::kOk;
}

// Steps 5 to 8 from node cur, whose entry has been removed in its image.
// reshaped tells whether any node besides cur changed.
Status settle_after_removal(Manager& mgr, IndexFile& f, Node cur, bool& reshaped) {
    IndexState& st = f.st;
    const int e = entry_width(st.hdr.key_length);
    reshaped = false;
    for (;;) {
        if (node_count(cur.image.data()) == 0) {
            reshaped = true;
            std::uint16_t p = left_pointer(cur.image.data(), 0, e);
            if (Status rc = free_node(mgr, f, cur.number); rc != Status::kOk) return rc;
            // The parent always gets the remaining pointer; the root changes
            // only when the emptied node was the root.
            if (st.depth == 0) {
                st.hdr.root = p;
                return Status::kOk;
            }
            const PathLevel up = st.path[--st.depth];
            Node parent;
            if (Status rc = load_copy(mgr, f, up.node, parent); rc != Status::kOk) return rc;
            set_left_pointer(parent.image.data(), up.slot, e, p);
            return store_node(mgr, f, parent.number, parent.image.data());
        }
        if (Status rc = store_node(mgr, f, cur.number, cur.image.data()); rc != Status::kOk) return rc;
        if (node_count(cur.image.data()) >= st.hdr.capacity / 2 || st.depth == 0) return Status::kOk;

        const PathLevel up = st.path[--st.depth];
        Node parent;
        if (Status rc = load_copy(mgr, f, up.node, parent); rc != Status::kOk) return rc;
        bool merged = false;
        if (up.slot > 0)
            if (Status rc = try_merge(mgr, f, parent, up.slot - 1, cur, merged); rc != Status::kOk) return rc;
        if (!merged && up.slot < node_count(parent.image.data()))
            if (Status rc = try_merge(mgr, f, parent, up.slot, cur, merged); rc != Status::kOk) return rc;
        if (!merged) return Status::kOk;
        reshaped = true;
        cur = parent;
    }
}

// Request 8 frees the deleted entry's record.
Status free_record(Manager& mgr, DataFile& d) {
    DataHeader& h = d.hdr;
    std::uint32_t r = h.current;
    h.current = 0;
    // A key added with record number 0 has no record to free.
    if (r == 0) return Status::kRecordZero;
    if (Status rc = write_link(mgr, d, r, h.first_free); rc != Status::kOk) return rc;
    h.live_count -= 1;
    h.first_free = r;
    return Status::kOk;
}

}  // namespace

Status tree_delete(Request& r) {
    IndexFile& f = *r.f;
    IndexState& st = f.st;
    const int k = st.hdr.key_length;
    const int e = entry_width(k);
    Manager& mgr = r.mgr;
    const std::uint8_t* key = r.key;

    bool found = false;
    if (st.node != 0) {
        if (Status rc = load_node(mgr, f, st.node); rc != Status::kOk) return rc;
        bool equal = false;
        int s = search_node(f.buffer.data(), key, k, equal);
        if (equal) {
            st.slot = s;
            st.between = 0;
            found = true;
        }
    }
    if (!found)
        if (Status rc = descend_to(mgr, f, key); rc != Status::kOk) return rc;

    std::uint32_t record = entry_record(f.buffer.data(), st.slot, k);
    if (r.d != nullptr && record != 0 && record >= r.d->hdr.next_record)
        return LW_CORRUPT(mgr, Status::kBadRecordNumber, "deleted key's record beyond the data file");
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
        if (Status rc = descend_left(mgr, f); rc != Status::kOk) return rc;
        if (node_count(f.buffer.data()) == 0)
            return LW_CORRUPT(mgr, Status::kCorruptIndex, "empty node below an entry");
        std::memcpy(cur.image.data() + key_offset(s, e), f.buffer.data() + key_offset(0, e), k + 3);
        Node successor;
        successor.number = st.node;
        successor.image = f.buffer;
        if (Status rc = store_node(mgr, f, cur.number, cur.image.data()); rc != Status::kOk) return rc;
        cur = successor;
        s = 0;
        replaced = true;
    }
    std::uint16_t surviving = surviving_pointer(cur.image.data(), s, e);
    remove_entry(cur.image.data(), s, e, surviving);
    const int depth = st.depth;
    bool reshaped = false;
    if (Status rc = settle_after_removal(mgr, f, cur, reshaped); rc != Status::kOk) return rc;

    if (!replaced && !reshaped && surviving == 0) {
        // Only this node changed and nothing hangs in the gap: finding the
        // key again would retrace the path and end in the gap at (N, s).
        st.depth = depth;
        st.slot = s;
        st.between = 1;
    } else {
        Status rc = descend_to(mgr, f, key);
        if (rc == Status::kOk) return LW_CORRUPT(mgr, Status::kCorruptIndex, "deleted key still found");
        if (rc != Status::kNotFound) return rc;
    }
    return r.code == kReqDeleteRecord ? free_record(mgr, *r.d) : Status::kOk;
}

}  // namespace keyfile
