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
    std::ofstream(name, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
}

std::string key_from(std::uint8_t b) {
    std::string k = "K" + std::to_string(b % 64);
    return b >= 250 ? std::string(1, static_cast<char>(b)) : k;  // also the refused first bytes
}

void run(std::uint8_t op, std::uint8_t arg) {
    std::string key = key_from(arg), rec = "r" + key;
    std::int32_t recno = 0;
    switch (op % 12) {
        case 0: ndx::GETEQ(0, 0, key, rec); break;
        case 1: ndx::GETGE(0, 0, key, rec); break;
        case 2: ndx::GETFIRST(0, 0, key, rec); break;
        case 3: ndx::GETLAST(0, 0, key, rec); break;
        case 4: ndx::GETNEXT(0, 0, key, rec); break;
        case 5: ndx::GETPREV(0, 0, key, rec); break;
        case 6: ndx::ADDREC(0, 0, key, rec); break;
        case 7: ndx::ADDKEYREC(0, key, arg); break;
        case 8: ndx::DELREC(0, 0, key); break;
        case 9: ndx::DELKEY(0, key); break;
        case 10: ndx::UPDREC(0, rec); break;
        default: ndx::READREC(0, arg, rec); ndx::NEXTKEY(0, key, recno); break;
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

    ndx::reset_state();
    ndx::set_node_cache((size & 1) != 0);  // both ways of reading nodes and records
    ndx::BTINIT(3, 2);
    bool index_open = ndx::OPENNDX("F.NDX", 0, 18) == 0;
    bool data_open = ndx::OPENDAT("F.DAT", 0, 18) == 0;
    if (index_open || data_open)
        for (std::size_t i = 0; i < nops && i < 256; ++i) run(ops[2 * i], ops[2 * i + 1]);
    ndx::BTEND();
    ndx::check_index_file("F.NDX");
    ndx::check_data_file("F.DAT");
    return 0;
}
