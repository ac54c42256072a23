/*
 * Turns calls on keys and records into requests to the engine. A call checks its file numbers and
 * any key it is given, lays key and record into the manager's shared buffers, runs the request and
 * copies the results back out of those buffers, so they must be copied before another request
 * runs. The walks depend on the position an earlier request left in the index: the first key is a
 * reset and a step forward, the last key a search past the end and a step back. read_record alone
 * goes around the engine and reads the data file directly.
 */
#include "keyfile/key_operations.h"

#include <algorithm>
#include <cstring>

#include "base/status.h"
#include "keyfile/engine_request.h"
#include "keyfile/file_access.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"

namespace keyfile {

using base::Status;
namespace {

constexpr std::uint8_t kHighKey = 255;

// Which first bytes a key may not start with.
enum class KeyRule { kNotZero, kNotZeroOrHigh };

// The empty test must come before key[0] is used. The unsigned cast matters where char is signed,
// since byte 255 would otherwise read as -1 and not match kHighKey. A key starting with 255 passes
// under kNotZero and fails under kNotZeroOrHigh, so it can be searched for but not added or
// deleted.
Status check_key(const std::string& key, KeyRule rule) {
    if (key.empty()) return Status::kBadKey;
    auto first = static_cast<std::uint8_t>(key[0]);
    if (first == 0 || (rule == KeyRule::kNotZeroOrHigh && first == kHighKey)) return Status::kBadKey;
    return Status::kOk;
}

// Fills the whole buffer, not just one index's key length, so nothing of an earlier key stays
// behind: "AB" becomes A, B and blanks to the end. A key longer than the buffer is cut without an
// error.
void set_key(const std::string& s) {
    auto& buf = manager().key;
    std::size_t n = std::min(s.size(), buf.size());
    std::memcpy(buf.data(), s.data(), n);
    std::memset(buf.data() + n, ' ', buf.size() - n);
}

int key_length(int index_no) { return manager().index_files[index_no].st.hdr.key_length; }
int record_length(int data_no) { return manager().data_files[data_no].hdr.record_length; }

// The array access is unchecked, so index_no must have passed check_index_number. Padding blanks
// are kept in key.
void hand_out_key(int index_no, std::string& key) {
    key.assign(reinterpret_cast<const char*>(manager().key.data()), key_length(index_no));
}

void hand_out_record(int data_no, std::string& record) {
    record.assign(reinterpret_cast<const char*>(manager().xfer.data()), record_length(data_no));
}

bool key_is_sentinel() { return manager().key[0] == 0; }

Status check_files(int index_no, int data_no) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    return check_data_number(data_no);
}

// A step forward that passes over the sentinel key.
Status step_forward(int code, int index_no, int data_no) {
    Status rc = run_request(code, index_no, data_no);
    // The test looks at the key buffer and not at rc: the status of the step onto the sentinel is
    // dropped and that of the second step is returned.
    if (key_is_sentinel()) rc = run_request(code, index_no, data_no);
    return rc;
}

// A step back that reports landing on the sentinel as the top of the index.
Status step_back(int code, int index_no, int data_no) {
    Status rc = run_request(code, index_no, data_no);
    // The sentinel outweighs the request's own status, even kOk.
    return key_is_sentinel() ? Status::kTopOfIndex : rc;
}

// Finds the gap after the last key with a key starting with 255, which no
// stored key does.
Status find_past_end(int code, int index_no, int data_no) {
    // This key goes around check_key on purpose, as the add calls refuse a first byte of 255. The
    // search should therefore end in kNotFound, which read_last and last_key take as their cue to
    // step back.
    set_key(std::string(1, static_cast<char>(kHighKey)));
    return run_request(code, index_no, data_no);
}

}  // namespace

Status find_equal(int index_no, int data_no, const std::string& key, std::string& record) {
    if (Status rc = check_files(index_no, data_no); rc != Status::kOk) return rc;
    if (Status rc = check_key(key, KeyRule::kNotZero); rc != Status::kOk) return rc;
    set_key(key);
    set_transfer(record);
    Status rc = run_request(kReqFind, index_no, data_no);
    // Done whatever rc says, so after a failed search record still gets the transfer buffer's
    // bytes. Only a refused file number or key leaves it unchanged.
    hand_out_record(data_no, record);
    return rc;
}

Status find_at_or_after(int index_no, int data_no, std::string& key, std::string& record) {
    Status rc = find_equal(index_no, data_no, key, record);
    // The failed search leaves the position in the gap where the key would stand, so one step
    // forward gives the next greater key: with A and C stored, a search for B hands back C.
    return rc == Status::kNotFound ? read_next(index_no, data_no, key, record) : rc;
}

Status read_first(int index_no, int data_no, std::string& key, std::string& record) {
    if (Status rc = check_files(index_no, data_no); rc != Status::kOk) return rc;
    // Both file numbers are checked before this, so a bad data number does not move the index
    // position.
    if (Status rc = run_request(kReqReset, index_no, -1); rc != Status::kOk) return rc;
    return read_next(index_no, data_no, key, record);
}

Status read_last(int index_no, int data_no, std::string& key, std::string& record) {
    if (Status rc = check_files(index_no, data_no); rc != Status::kOk) return rc;
    set_transfer(record);
    Status rc = find_past_end(kReqFind, index_no, data_no);
    return rc == Status::kNotFound ? read_previous(index_no, data_no, key, record) : rc;
}

Status read_next(int index_no, int data_no, std::string& key, std::string& record) {
    if (Status rc = check_files(index_no, data_no); rc != Status::kOk) return rc;
    Status rc = step_forward(kReqNext, index_no, data_no);
    hand_out_key(index_no, key);
    hand_out_record(data_no, record);
    return rc;
}

Status read_previous(int index_no, int data_no, std::string& key, std::string& record) {
    if (Status rc = check_files(index_no, data_no); rc != Status::kOk) return rc;
    Status rc = step_back(kReqPrev, index_no, data_no);
    // Copied out on kTopOfIndex too, when key starts with a zero byte; callers must look at the
    // status before using key or record.
    hand_out_key(index_no, key);
    hand_out_record(data_no, record);
    return rc;
}

Status find_key(int index_no, const std::string& key, std::int32_t& record_no) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    if (Status rc = check_key(key, KeyRule::kNotZero); rc != Status::kOk) return rc;
    set_key(key);
    Status rc = run_request(kReqFindNumber, index_no, -1);
    // Set on failure as well, so the number means something only when rc is kOk.
    record_no = static_cast<std::int32_t>(manager().request_record);
    return rc;
}

Status first_key(int index_no, std::string& key, std::int32_t& record_no) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    if (Status rc = run_request(kReqReset, index_no, -1); rc != Status::kOk) return rc;
    return next_key(index_no, key, record_no);
}

Status last_key(int index_no, std::string& key, std::int32_t& record_no) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    Status rc = find_past_end(kReqFindNumber, index_no, -1);
    return rc == Status::kNotFound ? previous_key(index_no, key, record_no) : rc;
}

Status next_key(int index_no, std::string& key, std::int32_t& record_no) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    Status rc = step_forward(kReqNextNumber, index_no, -1);
    hand_out_key(index_no, key);
    record_no = static_cast<std::int32_t>(manager().request_record);
    return rc;
}

Status previous_key(int index_no, std::string& key, std::int32_t& record_no) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    Status rc = step_back(kReqPrevNumber, index_no, -1);
    hand_out_key(index_no, key);
    record_no = static_cast<std::int32_t>(manager().request_record);
    return rc;
}

Status add_record(int index_no, int data_no, const std::string& key, const std::string& record) {
    if (Status rc = check_files(index_no, data_no); rc != Status::kOk) return rc;
    if (Status rc = check_key(key, KeyRule::kNotZeroOrHigh); rc != Status::kOk) return rc;
    set_key(key);
    set_transfer(record);
    return run_request(kReqAddRecord, index_no, data_no);
}

Status add_key(int index_no, int data_no, const std::string& key) {
    if (Status rc = check_files(index_no, data_no); rc != Status::kOk) return rc;
    if (Status rc = check_key(key, KeyRule::kNotZeroOrHigh); rc != Status::kOk) return rc;
    set_key(key);
    return run_request(kReqAddKey, index_no, data_no);
}

Status add_key_for_record(int index_no, const std::string& key, std::int32_t record_no) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    // Tested while still signed, because a negative number would turn into a huge one in the cast
    // below.
    if (record_no < 0 || record_no > static_cast<std::int32_t>(kMaxRecord)) return Status::kBadRecordNumber;
    if (Status rc = check_key(key, KeyRule::kNotZeroOrHigh); rc != Status::kOk) return rc;
    set_key(key);
    // Here request_record carries the number into the request; in find_key and the key walks it
    // brings one back.
    manager().request_record = static_cast<std::uint32_t>(record_no);
    return run_request(kReqAddKeyRecord, index_no, -1);
}

Status update_record(int data_no, const std::string& record) {
    if (Status rc = check_data_number(data_no); rc != Status::kOk) return rc;
    set_transfer(record);
    return run_request(kReqRewrite, -1, data_no);
}

Status delete_key(int index_no, const std::string& key) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    if (Status rc = check_key(key, KeyRule::kNotZeroOrHigh); rc != Status::kOk) return rc;
    set_key(key);
    return run_request(kReqDeleteKey, index_no, -1);
}

Status delete_record(int index_no, int data_no, const std::string& key) {
    if (Status rc = check_files(index_no, data_no); rc != Status::kOk) return rc;
    if (Status rc = check_key(key, KeyRule::kNotZeroOrHigh); rc != Status::kOk) return rc;
    set_key(key);
    return run_request(kReqDeleteRecord, index_no, data_no);
}

Status read_record(int data_no, std::int32_t record_no, std::string& record) {
    if (record_no < 1) return Status::kBadRecordNumber;
    if (Status rc = check_data_number(data_no); rc != Status::kOk) return rc;
    Manager& m = manager();
    const DataFile& d = m.data_files[data_no];
    // Cleared first so that a number past the end hands back zeros with kBadRecordNumber, not the
    // bytes of an earlier request.
    std::memset(m.xfer.data(), 0, d.hdr.record_length);
    note_transfer_used(m, d.hdr.record_length);
    Status rc = Status::kBadRecordNumber;
    auto r = static_cast<std::uint32_t>(record_no);
    // With next_record 10, records 1 to 9 can be read. At 0 the subtraction wraps to the largest
    // unsigned value and would let any number through, which the second test stops.
    if (r <= d.hdr.next_record - 1 && d.hdr.next_record != 0)
        rc = fa_read(d.handle, record_offset(r, d.hdr.record_length), m.xfer.data(), d.hdr.record_length);
    hand_out_record(data_no, record);
    return rc;
}

}  // namespace keyfile
