#include "keyfile/file_manager.h"

#include <cstring>

#include "keyfile/file_access.h"
#include "keyfile/engine_request.h"
#include "keyfile/manager_state.h"
#include "base/status.h"
#include "keyfile/node_transfer.h"
#include "os/file_services.h"

namespace ndx {
namespace {

// Read/write, sharing "deny none": how a new file is opened to be written.
constexpr int kModeCreate = 0x42;
constexpr int kMaxFileNumbers = 250;

int check_number(int n, int highest, bool open) {
    if (!manager().started) return kNotStarted;
    if (n < 0 || n > highest) return kBadFileNumber;
    return open ? kOk : kNotOpen;
}

template <typename Files>
int lowest_free(const Files& files) {
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i].open) return static_cast<int>(i);
    return -1;
}

// Creates a new file and writes its first bytes. A file that could not be
// written whole is removed again, so no half-made file is left to be opened.
int make_file(std::string_view name, const std::uint8_t* bytes, std::size_t n) {
    int rc = fa_create_new(name);
    if (rc == platform::dos::kFileExists) return kFileExists;
    if (rc != kOk) return rc;
    int handle = -1;
    std::uint64_t size = 0;
    if (rc = fa_open(name, kModeCreate, handle, size); rc != kOk) {
        platform::dos::delete_file(name);
        return rc;
    }
    int write_rc = fa_write(handle, 0, bytes, n);
    int close_rc = fa_close(handle);
    if (write_rc != kOk) {
        platform::dos::delete_file(name);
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
int open_and_read(std::string_view name, int mode, int& handle, std::uint64_t& size, std::uint8_t* header,
                  std::size_t n) {
    if (int rc = fa_open(name, mode, handle, size); rc != kOk) return rc;
    if (int rc = fa_read(handle, 0, header, n); rc != kOk) {
        fa_close(handle);
        handle = -1;
        return rc;
    }
    return kOk;
}

// Close: the header goes to offset 0, then the handle is closed even when
// that write failed. The first error is the status.
int write_header_and_close(int& handle, const std::uint8_t* header, std::size_t n) {
    int write_rc = fa_write(handle, 0, header, n);
    int close_rc = fa_close(handle);
    handle = -1;
    return write_rc != kOk ? write_rc : close_rc;
}

// Flush: the header goes to offset 0 and the file is committed; it stays open.
int write_header_and_commit(int handle, const std::uint8_t* header, std::size_t n) {
    if (int rc = fa_write(handle, 0, header, n); rc != kOk) return rc;
    return platform::dos::commit(handle);
}

int refuse(int& handle, int code) {
    fa_close(handle);
    handle = -1;
    return code;
}

}  // namespace

int check_index_number(int index_no) {
    Manager& m = manager();
    return check_number(index_no, m.highest_index,
                        index_no >= 0 && index_no <= m.highest_index && m.ndx[index_no].open);
}

int check_data_number(int data_no) {
    Manager& m = manager();
    return check_number(data_no, m.highest_data,
                        data_no >= 0 && data_no <= m.highest_data && m.dat[data_no].open);
}

int BTINIT(int highest_index, int highest_data) {
    Manager& m = manager();
    if (m.started) return kAlreadyStarted;
    // Linux needs no larger handle table (and commits with fsync whatever the
    // DOS version was); only the designed limit stays.
    if (highest_index + highest_data > kMaxFileNumbers) return kTooManyFileNumbers;
    m.highest_index = highest_index;
    m.highest_data = highest_data;
    m.ndx = std::vector<IndexFile>(static_cast<std::size_t>(highest_index < 0 ? 0 : highest_index + 1));
    m.dat = std::vector<DataFile>(static_cast<std::size_t>(highest_data < 0 ? 0 : highest_data + 1));
    m.started = true;
    return kOk;
}

int BTEND() {
    Manager& m = manager();
    if (!m.started) return kNotStarted;
    for (int i = 0; i <= m.highest_index; ++i)
        if (m.ndx[i].open) CLOSENDX(i);
    for (int i = 0; i <= m.highest_data; ++i)
        if (m.dat[i].open) CLOSEDAT(i);
    m.ndx.clear();
    m.dat.clear();
    m.started = false;
    return kOk;
}

int MAKENDX(std::string_view name, int key_length) {
    if (!manager().started) return kNotStarted;
    if (key_length < 1 || key_length > kMaxKeyLength) return kBadKeyLength;
    std::uint8_t start[2 * kBlockSize];
    encode_index_file_start(key_length, start);
    return make_file(name, start, sizeof start);
}

int MAKEDAT(std::string_view name, int record_length) {
    if (!manager().started) return kNotStarted;
    if (record_length < kMinRecordLength || record_length > kMaxRecordLength) return kBadRecordLength;
    std::uint8_t header[kDataHeaderBytes];
    encode_data_header(new_data_header(record_length), header);
    return make_file(name, header, sizeof header);
}

int FREENDX() { return lowest_free(manager().ndx); }
int FREEDAT() { return lowest_free(manager().dat); }

int OPENNDX(std::string_view name, int index_no, int mode) {
    Manager& m = manager();
    if (!m.started) return kNotStarted;
    if (index_no < 0 || index_no > m.highest_index) return kBadFileNumber;
    IndexFile& f = m.ndx[index_no];
    if (f.open) return kAlreadyOpen;
    std::uint8_t header[kIndexHeaderBytes];
    std::uint64_t size = 0;
    if (int rc = open_and_read(name, mode, f.handle, size, header, sizeof header); rc != kOk) return rc;
    IndexHeader h = decode_index_header(header);
    if (h.signature != '*' && h.signature != 'U') return refuse(f.handle, kBadSignature);
    if (const char* fault = index_header_fault(h)) {
        report_corrupt(kCorruptIndex, fault, __FILE__, __LINE__);
        return refuse(f.handle, kCorruptIndex);
    }
    f.st = IndexState{};
    f.st.hdr = h;
    f.use_cache = m.node_cache;
    f.open = true;
    return run_request(kReqReset, index_no, -1);
}

int OPENDAT(std::string_view name, int data_no, int mode) {
    Manager& m = manager();
    if (!m.started) return kNotStarted;
    if (data_no < 0 || data_no > m.highest_data) return kBadFileNumber;
    DataFile& d = m.dat[data_no];
    if (d.open) return kAlreadyOpen;
    std::uint8_t header[kDataHeaderBytes];
    std::uint64_t size = 0;
    if (int rc = open_and_read(name, mode, d.handle, size, header, sizeof header); rc != kOk) return rc;
    DataHeader h = decode_data_header(header);
    if (h.signature != 'S') return refuse(d.handle, kBadSignature);
    // A record length the transfer buffer cannot hold is refused, never used.
    if (h.record_length < kMinRecordLength || h.record_length > kMaxRecordLength) {
        report_corrupt(kBadSignature, "record length outside 3 to 2048", __FILE__, __LINE__);
        return refuse(d.handle, kBadSignature);
    }
    d.hdr = h;
    d.size = size;
    d.use_cache = m.node_cache;
    d.window = RecordWindow{};
    d.open = true;
    return kOk;
}

int CLOSENDX(int index_no) {
    if (int rc = check_index_number(index_no); rc != kOk) return rc;
    IndexFile& f = manager().ndx[index_no];
    std::uint8_t header[kIndexHeaderBytes];
    encode_index_header(f.st.hdr, header);
    int rc = write_header_and_close(f.handle, header, sizeof header);
    f.open = false;
    cache_release(f.cache);
    return rc;
}

int CLOSEDAT(int data_no) {
    if (int rc = check_data_number(data_no); rc != kOk) return rc;
    DataFile& d = manager().dat[data_no];
    std::uint8_t header[kDataHeaderBytes];
    encode_data_header(d.hdr, header);
    int rc = write_header_and_close(d.handle, header, sizeof header);
    d.open = false;
    d.window = RecordWindow{};
    return rc;
}

int FLUSHNDX(int index_no, int) {
    if (int rc = check_index_number(index_no); rc != kOk) return rc;
    IndexFile& f = manager().ndx[index_no];
    std::uint8_t header[kIndexHeaderBytes];
    encode_index_header(f.st.hdr, header);
    return write_header_and_commit(f.handle, header, sizeof header);
}

int FLUSHDAT(int data_no, int) {
    if (int rc = check_data_number(data_no); rc != kOk) return rc;
    DataFile& d = manager().dat[data_no];
    std::uint8_t header[kDataHeaderBytes];
    encode_data_header(d.hdr, header);
    return write_header_and_commit(d.handle, header, sizeof header);
}

int NDXINFO(int index_no, int& key_length, std::int32_t& key_count, int& handle) {
    if (int rc = check_index_number(index_no); rc != kOk) return rc;
    const IndexFile& f = manager().ndx[index_no];
    key_length = f.st.hdr.key_length;
    key_count = static_cast<std::int32_t>(f.st.hdr.entry_count) - 1;
    handle = f.handle;
    return kOk;
}

int DATINFO(int data_no, int& record_length, std::int32_t& record_count, int& handle) {
    if (int rc = check_data_number(data_no); rc != kOk) return rc;
    const DataFile& d = manager().dat[data_no];
    record_length = d.hdr.record_length;
    record_count = static_cast<std::int32_t>(d.hdr.live_count);
    handle = d.handle;
    return kOk;
}

}  // namespace ndx
