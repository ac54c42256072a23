// Opens arbitrary bytes as an index file and as a data file and walks, finds,
// inserts and deletes on them. Input: two little-endian 16-bit lengths, the
// index file, the data file, then one request per two bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "keyfile/checker.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "keyfile/manager_state.h"

using base::Status;

namespace {

std::string work_dir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/lwfuzz.XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        if (chdir(tmpl) != 0) std::abort();
        return std::string(tmpl);
    }();
    return dir;
}

void write(const char* name, const std::uint8_t* p, std::size_t n) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
}

std::string key_from(std::uint8_t b) {
    std::string k = "K" + std::to_string(b % 64);
    return b >= 250 ? std::string(1, static_cast<char>(b)) : k;  // also the refused first bytes
}

void run(std::uint8_t op, std::uint8_t arg) {
    std::string key = key_from(arg), rec = "r" + key;
    std::int32_t recno = 0;
    // Any answer is allowed: only crashes and undefined behaviour are findings.
    switch (op % 12) {
        case 0:
            base::ignore_status(keyfile::find_equal(0, 0, key, rec));
            break;
        case 1:
            base::ignore_status(keyfile::find_at_or_after(0, 0, key, rec));
            break;
        case 2:
            base::ignore_status(keyfile::read_first(0, 0, key, rec));
            break;
        case 3:
            base::ignore_status(keyfile::read_last(0, 0, key, rec));
            break;
        case 4:
            base::ignore_status(keyfile::read_next(0, 0, key, rec));
            break;
        case 5:
            base::ignore_status(keyfile::read_previous(0, 0, key, rec));
            break;
        case 6:
            base::ignore_status(keyfile::add_record(0, 0, key, rec));
            break;
        case 7:
            base::ignore_status(keyfile::add_key_for_record(0, key, arg));
            break;
        case 8:
            base::ignore_status(keyfile::delete_record(0, 0, key));
            break;
        case 9:
            base::ignore_status(keyfile::delete_key(0, key));
            break;
        case 10:
            base::ignore_status(keyfile::update_record(0, rec));
            break;
        default:
            base::ignore_status(keyfile::read_record(0, arg, rec));
            base::ignore_status(keyfile::next_key(0, key, recno));
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    work_dir();
    if (size < 4) return 0;
    std::size_t index_len = data[0] | (data[1] << 8), data_len = data[2] | (data[3] << 8);
    data += 4;
    size -= 4;
    index_len = std::min(index_len, size);
    data_len = std::min(data_len, size - index_len);
    write("F.NDX", data, index_len);
    write("F.DAT", data + index_len, data_len);
    const std::uint8_t* ops = data + index_len + data_len;
    std::size_t nops = (size - index_len - data_len) / 2;

    keyfile::reset_index_manager();
    keyfile::set_node_cache((size & 1) != 0);                 // both ways of reading nodes and records
    base::ignore_status(keyfile::start_index_manager(3, 2));  // just reset: it starts
    bool index_open = keyfile::open_index("F.NDX", 0, 18) == Status::kOk;
    bool data_open = keyfile::open_data("F.DAT", 0, 18) == Status::kOk;
    if (index_open || data_open)
        for (std::size_t i = 0; i < nops && i < 256; ++i) run(ops[2 * i], ops[2 * i + 1]);
    base::ignore_status(keyfile::end_index_manager());  // the closes may fail on a damaged file
    keyfile::check_index_file("F.NDX");
    keyfile::check_data_file("F.DAT");
    return 0;
}
