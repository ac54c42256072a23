#include "keyfile/file_manager.h"

#include <cstring>

#include "base/status.h"
#include "keyfile/engine_request.h"
#include "keyfile/file_access.h"
#include "keyfile/header_checks.h"
#include "keyfile/journal.h"
#include "keyfile/manager_state.h"
#include "keyfile/node_transfer.h"
#include "os/file_services.h"

namespace keyfile {

using base::Status;
namespace {

// Read/write, sharing "deny none": how a new file is opened to be written.
constexpr int kModeCreate = 0x42;
constexpr int kMaxFileNumbers = 250;

Status check_number(int n, int highest, bool open) {
    if (!manager().started) return Status::kNotStarted;
    if (n < 0 || n > highest) return Status::kBadFileNumber;
    return open ? Status::kOk : Status::kNotOpen;
}

template <typename Files>
int lowest_free(const Files& files) {
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i].open) return static_cast<int>(i);
    return -1;
}

// Creates a new file and writes its first bytes. A file that could not be
// written whole is removed again, so no half-made file is left to be opened.
Status make_file(std::string_view name, const std::uint8_t* bytes, std::size_t n) {
    Status rc = fa_create_new(name);
    if (rc == Status::kDosFileExists) return Status::kFileExists;
    if (rc != Status::kOk) return rc;
    int handle = -1;
    std::uint64_t size = 0;
    if (rc = fa_open(name, kModeCreate, handle, size); rc != Status::kOk) {
        // The open's error is the one to report; a file left behind is empty.
        base::ignore_status(os::delete_file(name));
        return rc;
    }
    Status write_rc = fa_write(handle, 0, bytes, n);
    Status close_rc = fa_close(handle);
    if (write_rc != Status::kOk) {
        // The write's error is the one to report.
        base::ignore_status(os::delete_file(name));
        return write_rc;
    }
    return close_rc;
}

void encode_index_file_start(int key_length, std::uint8_t* out) {
    std::memset(out, 0, 2 * kBlockSize);
    encode_index_header(new_index_header(key_length), out);
    out[kIdentOffset] = 0x0D;
    out[kIdentOffset + 1] = 0x0A;
    std::memcpy(out + kIdentOffset + 2, kIdentText, 31);
    out[kBlockSize - 1] = 0x1A;
    set_node_count(out + kBlockSize, 1);  // node 1: the sentinel alone
}

// Opens and reads the header; on any failure the file is closed again.
Status open_and_read(std::string_view name, int mode, int& handle, std::uint64_t& size, std::uint8_t* header,
                     std::size_t n) {
    if (Status rc = fa_open(name, mode, handle, size); rc != Status::kOk) return rc;
    if (Status rc = fa_read(handle, 0, header, n); rc != Status::kOk) {
        // The read's error is the one to report; nothing was written.
        base::ignore_status(fa_close(handle));
        handle = -1;
        return rc;
    }
    return Status::kOk;
}

// Close: the header goes to offset 0, then the handle is closed even when
// that write failed. The first error is the status.
Status write_header_and_close(int& handle, const std::uint8_t* header, std::size_t n) {
    Status write_rc = fa_write(handle, 0, header, n);
    Status close_rc = fa_close(handle);
    handle = -1;
    return write_rc != Status::kOk ? write_rc : close_rc;
}

// A file opened for reading is closed with nothing written.
Status close_unwritten(int& handle) {
    const Status rc = fa_close(handle);
    handle = -1;
    return rc;
}

// Notes where a refused header was met (for debugging); the refusal is the status.
void report_corrupt_site(Status code, const char* what) {
    base::ignore_status(report_corrupt(manager(), code, what, __FILE__, __LINE__));
}

// Flush: the header goes to offset 0 and the file is committed; it stays open.
Status write_header_and_commit(int handle, const std::uint8_t* header, std::size_t n) {
    if (Status rc = fa_write(handle, 0, header, n); rc != Status::kOk) return rc;
    return fa_commit(handle);
}

bool opens_read_only(int mode) { return (mode & 0x07) == 0; }

// Closes a file that is not taken into the tables; nothing was written to it,
// so the refusal is the status.
Status refuse(int& handle, Status code) {
    base::ignore_status(fa_close(handle));
    handle = -1;
    return code;
}

}  // namespace

Status check_index_number(int index_no) {
    Manager& m = manager();
    return check_number(index_no, m.highest_index,
                        index_no >= 0 && index_no <= m.highest_index && m.index_files[index_no].open);
}

Status check_data_number(int data_no) {
    Manager& m = manager();
    return check_number(data_no, m.highest_data,
                        data_no >= 0 && data_no <= m.highest_data && m.data_files[data_no].open);
}

Status start_index_manager(int highest_index, int highest_data) {
    Manager& m = manager();
    if (m.started) return Status::kAlreadyStarted;
    // Linux needs no larger handle table (and commits with fsync whatever the
    // DOS version was); only the designed limit stays.
    if (highest_index + highest_data > kMaxFileNumbers) return Status::kTooManyFileNumbers;
    m.highest_index = highest_index;
    m.highest_data = highest_data;
    m.index_files =
        std::vector<IndexFile>(static_cast<std::size_t>(highest_index < 0 ? 0 : highest_index + 1));
    m.data_files = std::vector<DataFile>(static_cast<std::size_t>(highest_data < 0 ? 0 : highest_data + 1));
    m.started = true;
    return Status::kOk;
}

Status end_index_manager() {
    Manager& m = manager();
    if (!m.started) return Status::kNotStarted;
    // As designed, ending reports only whether the manager was started: a
    // caller that needs the outcome of each close closes its files first.
    for (int i = 0; i <= m.highest_index; ++i)
        if (m.index_files[i].open) base::ignore_status(close_index(i));
    for (int i = 0; i <= m.highest_data; ++i)
        if (m.data_files[i].open) base::ignore_status(close_data(i));
    base::ignore_status(journal_close());
    m.index_files.clear();
    m.data_files.clear();
    m.started = false;
    return Status::kOk;
}

Status create_index(std::string_view name, int key_length) {
    if (!manager().started) return Status::kNotStarted;
    if (key_length < 1 || key_length > kMaxKeyLength) return Status::kBadKeyLength;
    std::uint8_t start[2 * kBlockSize];
    encode_index_file_start(key_length, start);
    return make_file(name, start, sizeof start);
}

Status create_data(std::string_view name, int record_length) {
    if (!manager().started) return Status::kNotStarted;
    if (record_length < kMinRecordLength || record_length > kMaxRecordLength) return Status::kBadRecordLength;
    std::uint8_t header[kDataHeaderBytes];
    encode_data_header(new_data_header(record_length), header);
    return make_file(name, header, sizeof header);
}

int free_index_number() { return lowest_free(manager().index_files); }
int free_data_number() { return lowest_free(manager().data_files); }

Status open_index(std::string_view name, int index_no, int mode) {
    Manager& m = manager();
    if (!m.started) return Status::kNotStarted;
    if (index_no < 0 || index_no > m.highest_index) return Status::kBadFileNumber;
    IndexFile& f = m.index_files[index_no];
    if (f.open) return Status::kAlreadyOpen;
    std::uint8_t header[kIndexHeaderBytes];
    std::uint64_t size = 0;
    if (Status rc = open_and_read(name, mode, f.handle, size, header, sizeof header); rc != Status::kOk)
        return rc;
    IndexHeader h = decode_index_header(header);
    if (h.signature != '*' && h.signature != 'U') return refuse(f.handle, Status::kBadSignature);
    // A header that does not describe the file is never written through.
    if (const HeaderCheck c = check_index_file_header(f.handle, h, size);
        c.verdict != HeaderVerdict::kSound) {
        report_corrupt_site(Status::kCorruptIndex, "index header does not fit the file");
        return refuse(f.handle, Status::kCorruptIndex);
    }
    f.st = IndexState{};
    f.st.hdr = h;
    f.use_cache = m.node_cache;
    f.cache.limit = m.node_cache_limit;
    f.read_only = opens_read_only(mode);
    if (!f.read_only) journal_track(f.handle, name);
    f.unflushed = false;
    f.open = true;
    return run_request(kReqReset, index_no, -1);
}

Status open_data(std::string_view name, int data_no, int mode) {
    Manager& m = manager();
    if (!m.started) return Status::kNotStarted;
    if (data_no < 0 || data_no > m.highest_data) return Status::kBadFileNumber;
    DataFile& d = m.data_files[data_no];
    if (d.open) return Status::kAlreadyOpen;
    std::uint8_t header[kDataHeaderBytes];
    std::uint64_t size = 0;
    if (Status rc = open_and_read(name, mode, d.handle, size, header, sizeof header); rc != Status::kOk)
        return rc;
    DataHeader h = decode_data_header(header);
    // A record length the transfer buffer cannot hold, or a header that does
    // not describe the file, is refused, never used.
    if (const HeaderCheck c = check_data_file_header(d.handle, h, size); c.verdict != HeaderVerdict::kSound) {
        report_corrupt_site(Status::kBadSignature, "data header does not fit the file");
        return refuse(d.handle, Status::kBadSignature);
    }
    d.hdr = h;
    d.size = size;
    d.use_cache = m.node_cache;
    d.read_only = opens_read_only(mode);
    if (!d.read_only) journal_track(d.handle, name);
    d.unflushed = false;
    d.window = RecordWindow{};
    d.open = true;
    return Status::kOk;
}

Status close_index(int index_no) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    IndexFile& f = manager().index_files[index_no];
    std::uint8_t header[kIndexHeaderBytes];
    encode_index_header(f.st.hdr, header);
    Status rc =
        f.read_only ? close_unwritten(f.handle) : write_header_and_close(f.handle, header, sizeof header);
    f.open = false;
    f.unflushed = false;
    cache_release(f.cache);
    return rc;
}

Status close_data(int data_no) {
    if (Status rc = check_data_number(data_no); rc != Status::kOk) return rc;
    DataFile& d = manager().data_files[data_no];
    std::uint8_t header[kDataHeaderBytes];
    encode_data_header(d.hdr, header);
    Status rc =
        d.read_only ? close_unwritten(d.handle) : write_header_and_close(d.handle, header, sizeof header);
    d.open = false;
    d.unflushed = false;
    d.window = RecordWindow{};
    return rc;
}

Status flush_index(int index_no, int) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    IndexFile& f = manager().index_files[index_no];
    std::uint8_t header[kIndexHeaderBytes];
    encode_index_header(f.st.hdr, header);
    if (f.read_only) return Status::kOk;
    const Status rc = write_header_and_commit(f.handle, header, sizeof header);
    if (rc == Status::kOk) f.unflushed = false;
    return rc;
}

Status flush_data(int data_no, int) {
    if (Status rc = check_data_number(data_no); rc != Status::kOk) return rc;
    DataFile& d = manager().data_files[data_no];
    std::uint8_t header[kDataHeaderBytes];
    encode_data_header(d.hdr, header);
    if (d.read_only) return Status::kOk;
    const Status rc = write_header_and_commit(d.handle, header, sizeof header);
    if (rc == Status::kOk) d.unflushed = false;
    return rc;
}

bool index_unflushed(int index_no) {
    return check_index_number(index_no) == Status::kOk && manager().index_files[index_no].unflushed;
}

bool data_unflushed(int data_no) {
    return check_data_number(data_no) == Status::kOk && manager().data_files[data_no].unflushed;
}

Status index_info(int index_no, int& key_length, std::int32_t& key_count, int& handle) {
    if (Status rc = check_index_number(index_no); rc != Status::kOk) return rc;
    const IndexFile& f = manager().index_files[index_no];
    key_length = f.st.hdr.key_length;
    key_count = static_cast<std::int32_t>(f.st.hdr.entry_count) - 1;
    handle = f.handle;
    return Status::kOk;
}

Status data_info(int data_no, int& record_length, std::int32_t& record_count, int& handle) {
    if (Status rc = check_data_number(data_no); rc != Status::kOk) return rc;
    const DataFile& d = manager().data_files[data_no];
    record_length = d.hdr.record_length;
    record_count = static_cast<std::int32_t>(d.hdr.live_count);
    handle = d.handle;
    return Status::kOk;
}

}  // namespace keyfile
