// Insertion with splits. The new and changed nodes of one insertion are built
// in memory first and written afterwards: the nodes taken from the end of the
// file, then the new record, then the nodes already in the tree. A full disk
// then refuses the growth before any node of the tree or a freed record (whose
// link the free-record chain still needs) has changed.
#include <cassert>
#include <cstring>

#include "base/status.h"
#include "keyfile/engine_request.h"
#include "keyfile/node_transfer.h"
#include "keyfile/tree.h"

namespace keyfile {

using base::Status;
namespace {

// A node plus room for one extra entry.
using WorkNode = std::array<std::uint8_t, kBlockSize + kMaxKeyLength + 5>;

struct Entry {
    std::uint16_t left = 0;
    const std::uint8_t* key = nullptr;  // k bytes
    std::uint32_t record = 0;
    std::uint16_t right = 0;
};

struct Pending {
    std::uint16_t node;
    bool appended;
    Block image;
};

// Every level of the path and the new root split at most once: two nodes each,
// plus the node that takes the last entry.
constexpr int kMaxPending = 2 * (kMaxDepth + 1) + 1;

void insert_entry(std::uint8_t* b, int slot, const Entry& en, int k) {
    int e = entry_width(k);
    int c = node_count(b);
    assert(slot >= 0 && slot <= c);
    std::memmove(b + key_offset(slot + 1, e), b + key_offset(slot, e),
                 static_cast<std::size_t>(c - slot) * e);
    std::memcpy(b + key_offset(slot, e), en.key, k);
    base::put24(b + key_offset(slot, e) + k, en.record);
    set_left_pointer(b, slot, e, en.left);
    set_left_pointer(b, slot + 1, e, en.right);
    set_node_count(b, c + 1);
}

void keep(Pending* pending, int& n, std::uint16_t node, bool appended, const std::uint8_t* image, int used) {
    assert(n < kMaxPending && used <= kBlockSize);
    Pending& p = pending[n++];
    p.node = node;
    p.appended = appended;
    std::memcpy(p.image.data(), image, used);
    std::memset(p.image.data() + used, 0, kBlockSize - used);
}

// Request 4 takes a number for the new record, which is written with the nodes.
Status take_new_record(Manager& mgr, DataFile& d, std::uint32_t& r) {
    if (Status rc = take_record(mgr, d, r); rc != Status::kOk) return rc;
    d.hdr.live_count += 1;
    d.hdr.current = r;
    return Status::kOk;
}

Status entry_record_number(Request& r, std::uint32_t& record) {
    switch (r.code) {
        case kReqAddRecord:
            return take_new_record(r.mgr, *r.d, record);
        case kReqAddKey:
            record = r.d->hdr.current;
            return record == 0 ? Status::kNoCurrentRecord : Status::kOk;
        default:
            record = r.record;
            return Status::kOk;
    }
}

// The position a find of the new key gives after a single split of its node
// (slot s of node N, split at h into N and R): the parent P that took entry h
// is unchanged otherwise, so the path down to P stays.
void place_after_one_split(IndexState& st, std::uint16_t n, int s, std::uint16_t r, int h, bool new_root) {
    assert(new_root || st.depth >= 1);
    int above = new_root ? 0 : st.depth - 1;
    std::uint16_t p = new_root ? st.hdr.root : st.path[above].node;
    int ps = new_root ? 0 : st.path[above].slot;
    st.between = 0;
    if (s == h) {
        st.depth = above;
        st.node = p;
        st.slot = ps;
        return;
    }
    st.path[above] = {p, static_cast<std::int16_t>(ps + (s > h ? 1 : 0)), 1};
    st.depth = above + 1;
    st.node = s < h ? n : r;
    st.slot = s < h ? s : s - h - 1;
}

}  // namespace

Status tree_insert(Request& r) {
    IndexFile& f = *r.f;
    IndexState& st = f.st;
    const int k = st.hdr.key_length;
    const int e = entry_width(k);
    const int m = st.hdr.capacity;
    Manager& mgr = r.mgr;
    const std::uint8_t* key = r.key;

    if (st.hdr.entry_count == 1) st.hdr.root = 1;
    Status rc = descend_to(mgr, f, key);
    if (rc == Status::kOk) {
        if (r.d != nullptr) r.d->hdr.current = 0;
        return Status::kDuplicate;
    }
    if (rc != Status::kNotFound) return rc;

    Entry en;
    en.key = key;
    if (rc = entry_record_number(r, en.record); rc != Status::kOk) return rc;
    const std::uint32_t new_record = en.record;
    st.hdr.entry_count += 1;

    Pending pending[kMaxPending];  // left uninitialised: only the first npending are used
    int npending = 0;
    WorkNode work;
    std::uint8_t up_key[kMaxKeyLength];
    std::memcpy(work.data(), f.buffer.data(), kBlockSize);  // node N, loaded by the find
    std::uint16_t node = st.node;
    bool node_appended = false;
    int slot = st.slot;
    int level = st.depth;
    int splits = 0;
    const int leaf_slot = st.slot;
    const std::uint16_t leaf = st.node;
    std::uint16_t first_right = 0;
    bool new_root = false;
    for (;;) {
        insert_entry(work.data(), slot, en, k);
        int c = node_count(work.data());
        if (c <= m) {
            keep(pending, npending, node, node_appended, work.data(), node_used_bytes(c, e));
            break;
        }
        ++splits;
        const int h = (m + 1) / 2;
        std::uint16_t right = 0;
        bool right_appended = false;
        if (rc = take_node(mgr, f, right, right_appended); rc != Status::kOk) return rc;
        // Entry h goes up; the entries after it move to the new node. The
        // entry just inserted is in the node by now, so up_key may be reused.
        std::memcpy(up_key, work.data() + key_offset(h, e), k);
        std::uint32_t up_record = entry_record(work.data(), h, k);
        Block right_image{};
        set_node_count(right_image.data(), m - h);
        std::memcpy(right_image.data() + 1, work.data() + 1 + (h + 1) * e,
                    2 + static_cast<std::size_t>(m - h) * e);
        set_node_count(work.data(), h);
        keep(pending, npending, node, node_appended, work.data(), node_used_bytes(h, e));
        keep(pending, npending, right, right_appended, right_image.data(), node_used_bytes(m - h, e));
        en = {node, up_key, up_record, right};
        if (splits == 1) first_right = right;
        if (level == 0) {
            new_root = true;
            if (rc = take_node(mgr, f, node, node_appended); rc != Status::kOk) return rc;
            st.hdr.root = node;
            work.fill(0);
            slot = 0;
        } else {
            assert(level > 0);
            const PathLevel& parent = st.path[--level];
            if (rc = load_node(mgr, f, parent.node); rc != Status::kOk) return rc;
            std::memcpy(work.data(), f.buffer.data(), kBlockSize);
            node = parent.node;
            node_appended = false;
            slot = parent.slot;
        }
    }

    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < npending; ++i)
            if (pending[i].appended == (pass == 0))
                if (rc = store_node(mgr, f, pending[i].node, pending[i].image.data()); rc != Status::kOk)
                    return rc;
        if (pass == 0 && r.code == kReqAddRecord)
            if (rc = store_record(mgr, *r.d, new_record); rc != Status::kOk) return rc;
    }

    if (splits == 1) {
        place_after_one_split(st, leaf, leaf_slot, first_right, (m + 1) / 2, new_root);
        return Status::kOk;
    }
    if (splits > 1) {
        rc = descend_to(mgr, f, key);
        return rc == Status::kNotFound
                   ? LW_CORRUPT(mgr, Status::kCorruptIndex, "inserted key not found again")
                   : rc;
    }
    st.between = 0;
    return Status::kOk;
}

}  // namespace keyfile
