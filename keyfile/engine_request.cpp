#include "keyfile/engine_request.h"

#include <cassert>
#include <cstring>

#include "base/status.h"
#include "keyfile/file_access.h"
#include "keyfile/node_transfer.h"
#include "keyfile/tree.h"

namespace keyfile {

using base::Status;
namespace {

bool tests_empty(int code) { return (code >= 1 && code <= 3) || code >= 8; }
bool reads_record(int code) { return code >= 1 && code <= 3; }

// After a find or step lands on an entry: hand out its key and record.
Status take_entry(Request& r, bool copy_key) {
    IndexFile& f = *r.f;
    assert(f.st.slot >= 0 && f.st.slot < node_count(f.buffer.data()));
    const int k = f.st.hdr.key_length;
    const std::uint8_t* b = f.buffer.data();
    if (copy_key) std::memcpy(r.key, b + key_offset(f.st.slot, entry_width(k)), k);
    std::uint32_t record = entry_record(b, f.st.slot, k);
    if (r.d == nullptr) {
        r.record = record;
        return Status::kOk;
    }
    r.d->hdr.current = record;
    return load_record(r.mgr, *r.d, record);
}

Status rewrite(Manager& mgr, DataFile& d) {
    if (d.hdr.current == 0) return Status::kNoCurrentRecord;
    return store_record(mgr, d, d.hdr.current);
}

// A request given up after it had appended a node or a record leaves the
// file longer than its header says, which an open takes for an unclean stop:
// the appended bytes are cut off again (a cut frees room, so it works on a
// full disk too). The request's own status is what the caller gets.
void cut_to_headers(IndexFile* f, DataFile* d) {
    std::uint64_t size_now = 0;
    if (f) {
        base::ignore_status(
            fa_cut_to(f->handle, static_cast<std::uint64_t>(f->st.hdr.next_node) * kBlockSize, size_now));
    }
    if (d) {
        base::ignore_status(
            fa_cut_to(d->handle, record_offset(d->hdr.next_record, d->hdr.record_length), size_now));
        d->size = size_now;
        d->window.length = 0;
    }
}

Status dispatch(Request& r) {
    Manager& mgr = r.mgr;
    IndexState* st = r.f ? &r.f->st : nullptr;
    if (r.code == kReqPrev || r.code == kReqPrevNumber) st->between = 0;
    if (tests_empty(r.code) && st->hdr.entry_count == 1) {
        if (r.code <= 3 || r.code >= 10) reset_position(*st);
        return Status::kEmptyIndex;
    }
    Status rc = Status::kOk;
    switch (r.code) {
        case kReqReset:
            reset_position(*st);
            return Status::kOk;
        case kReqFind:
        case kReqFindNumber:
            rc = descend_to(mgr, *r.f, r.key);
            return rc == Status::kOk ? take_entry(r, false) : rc;
        case kReqNext:
        case kReqNextNumber:
            rc = step_next(mgr, *r.f);
            return rc == Status::kOk ? take_entry(r, true) : rc;
        case kReqPrev:
        case kReqPrevNumber:
            if (st->node == 0) return Status::kTopOfIndex;
            rc = step_prev(mgr, *r.f);
            return rc == Status::kOk ? take_entry(r, true) : rc;
        case kReqAddRecord:
        case kReqAddKey:
        case kReqAddKeyRecord:
            return tree_insert(r);
        case kReqRewrite:
            return rewrite(r.mgr, *r.d);
        default:
            return tree_delete(r);
    }
}

}  // namespace

Status run_request(int code, int index_no, int data_no) {
    if (code < 0 || code > 12) return Status::kBadRequest;
    // The public operations hand keys, records and record numbers over in
    // the manager's buffers; the engine is given them.
    Manager& m = manager();
    Request r{.mgr = m,
              .code = code,
              .f = index_no >= 0 ? &m.index_files[static_cast<std::size_t>(index_no)] : nullptr,
              .d = data_no >= 0 ? &m.data_files[static_cast<std::size_t>(data_no)] : nullptr,
              .key = m.key.data(),
              .record = m.request_record};
    // The request works on the headers in place; a failed transfer puts the
    // saved copies back, so the headers keep their state from before it.
    IndexState saved_index;
    DataHeader saved_data;
    if (r.f) saved_index = r.f->st;
    if (r.d) saved_data = r.d->hdr;
    m.abandoned = false;
    Status rc = dispatch(r);
    m.request_record = r.record;
    if (m.abandoned) {
        if (r.f) {
            r.f->st = saved_index;
            r.f->st.cached = 0;
        }
        if (r.d) r.d->hdr = saved_data;
        cut_to_headers(r.f, r.d);
        return rc;
    }
    if (reads_record(code) && rc != Status::kOk) r.d->hdr.current = 0;
    return rc;
}

}  // namespace keyfile
