// The index manager on fuzzed files and requests. Input:
//   0-1  index file length (little-endian), 0 for a fresh index file
//   2-3  data file length, 0 for a fresh data file
//   4-5  the change of a file (write, create, commit ...) that fails, 0 none;
//        bit 15 set: it and every later one fail (a full disk)
//   6    key length of a fresh index file (1 to 64)
//   7    record length of a fresh data file (3 and up); bit 7 of byte 6 set:
//        the headers of given files are made to fit their lengths, so that
//        damaged nodes and records get past the checks at open
//   then the index file, the data file, and requests of three bytes each
//   (request, argument low, argument high).
// Every request of the manager is made: the finds and walks, ADDREC,
// ADDKEY, ADDKEYREC, DELREC, DELKEY, UPDREC, READREC, FINDKEY, LASTKEY,
// NEXTKEY, PREVKEY, both flushes, both info calls, close and reopen, and runs
// of many keys that split, merge and push nodes out of the cache. Answers
// may be any status; crashes and undefined behaviour are findings, and so is
// any fault the checker finds in files that started fresh and met no failed
// change.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/byte_order.h"
#include "fuzz_dir.h"
#include "keyfile/checker.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "keyfile/manager_state.h"
#include "os/file_services.h"

using base::Status;

namespace {

constexpr int kMode = 18;

struct FailPlan {
    std::int64_t at = 0;  // 0: nothing fails
    bool persistent = false;
    std::int64_t seen = 0;
    bool failed = false;
};
FailPlan g_fail;
// A second key was given a record (ADDKEY, ADDKEYREC): deleting through one
// key and rewriting or deleting through the other is the caller's misuse,
// which may break the data file's free chain, so only the index file is then
// held to be sound.
bool g_shared_records = false;

Status failing_change() {
    ++g_fail.seen;
    if (g_fail.at != 0 && (g_fail.seen == g_fail.at || (g_fail.persistent && g_fail.seen > g_fail.at))) {
        g_fail.failed = true;
        return Status::kShortTransfer;
    }
    return Status::kOk;
}

void write(const char* name, const std::uint8_t* p, std::size_t n) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
}

// Makes a header promise what its file holds: next node (or record) from the length.
void fit_headers(std::string& index, std::string& data) {
    if (index.size() >= 12) {
        index.resize((index.size() + 511) / 512 * 512, '\0');
        base::put16(reinterpret_cast<std::uint8_t*>(index.data()) + 8,
                    static_cast<std::uint32_t>(index.size() / 512));
    }
    if (data.size() >= 32) {
        const std::uint32_t length = base::get16(reinterpret_cast<const std::uint8_t*>(data.data()) + 1);
        if (length >= 3) {
            data.resize(32 + (data.size() - 32) / length * length);
            base::put24(reinterpret_cast<std::uint8_t*>(data.data()) + 9,
                        static_cast<std::uint32_t>((data.size() - 32) / length + 1));
        }
    }
}

std::string key_from(unsigned arg) {
    if (arg >= 65530)
        return std::string(1, static_cast<char>(arg - 65530 + 250));  // also the refused first bytes
    return "K" + std::to_string(arg % 4096) + "-" + std::to_string(arg / 4096);
}

void check_no_fault(bool must_be_sound) {
    const auto index = keyfile::check_index_file("F.NDX");
    const auto data = keyfile::check_data_file("F.DAT");
    if (must_be_sound && (!index.empty() || (!data.empty() && !g_shared_records))) std::abort();
}

// A run of count keys from first on: added, or deleted.
void run_of_keys(unsigned first, unsigned count, bool add) {
    for (unsigned i = 0; i < count; ++i) {
        const std::string key = key_from((first + i * 7919u) % 65530u);
        const std::string record = "r" + key;
        base::ignore_status(add ? keyfile::add_record(0, 0, key, record) : keyfile::delete_record(0, 0, key));
    }
}

// Any answer is allowed: only crashes and undefined behaviour are findings,
// and a reopen of sound files that is refused.
void run(std::uint8_t op, unsigned arg, bool sound) {
    std::string key = key_from(arg), rec = "r" + key;
    std::int32_t recno = 0;
    int length = 0, handle = 0;
    switch (op % 24) {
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
            g_shared_records |= keyfile::add_key(0, 0, key) == Status::kOk;
            break;
        case 8:
            g_shared_records |=
                keyfile::add_key_for_record(0, key, static_cast<std::int32_t>(arg % 300)) == Status::kOk;
            break;
        case 9:
            base::ignore_status(keyfile::delete_record(0, 0, key));
            break;
        case 10:
            base::ignore_status(keyfile::delete_key(0, key));
            break;
        case 11:
            base::ignore_status(keyfile::update_record(0, rec));
            break;
        case 12:
            base::ignore_status(keyfile::find_key(0, key, recno));
            break;
        case 13:
            base::ignore_status(keyfile::last_key(0, key, recno));
            break;
        case 14:
            base::ignore_status(keyfile::next_key(0, key, recno));
            break;
        case 15:
            base::ignore_status(keyfile::previous_key(0, key, recno));
            break;
        case 16:
            base::ignore_status(keyfile::read_record(0, static_cast<std::int32_t>(arg % 300), rec));
            break;
        case 17:
            base::ignore_status(keyfile::flush_index(0, -1));
            break;
        case 18:
            base::ignore_status(keyfile::flush_data(0, -1));
            break;
        case 19:
            base::ignore_status(keyfile::index_info(0, length, recno, handle));
            base::ignore_status(keyfile::data_info(0, length, recno, handle));
            break;
        case 20:
            if (keyfile::close_index(0) == Status::kOk &&
                keyfile::open_index("F.NDX", 0, kMode) != Status::kOk && sound && !g_fail.failed)
                std::abort();
            break;
        case 21:
            if (keyfile::close_data(0) == Status::kOk &&
                keyfile::open_data("F.DAT", 0, kMode) != Status::kOk && sound && !g_fail.failed &&
                !g_shared_records)
                std::abort();
            break;
        case 22:
            run_of_keys(arg, (arg % 8 + 1) * 64, true);
            break;
        default:
            run_of_keys(arg, (arg % 8 + 1) * 64, false);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_work_dir();
    if (size < 8) return 0;
    std::size_t index_len = base::get16(data), data_len = base::get16(data + 2);
    const unsigned fail = base::get16(data + 4);
    const int key_length = 1 + (data[6] & 0x7F) % 64;
    const int record_length = 3 + data[7] % 200;
    const bool fit = (data[6] & 0x80) != 0;
    data += 8;
    size -= 8;
    index_len = std::min(index_len, size);
    data_len = std::min(data_len, size - index_len);
    const std::uint8_t* ops = data + index_len + data_len;
    const std::size_t nops = (size - index_len - data_len) / 3;

    fuzz_support::empty_work_dir();
    keyfile::reset_index_manager();
    keyfile::set_node_cache((size & 1) != 0);                 // both ways of reading nodes and records
    base::ignore_status(keyfile::start_index_manager(3, 2));  // just reset: it starts
    const bool sound = index_len == 0 && data_len == 0;
    if (index_len == 0) {
        base::ignore_status(keyfile::create_index("F.NDX", key_length));
    } else {
        std::string index(reinterpret_cast<const char*>(data), index_len);
        std::string records(reinterpret_cast<const char*>(data + index_len), data_len);
        if (fit) fit_headers(index, records);
        write("F.NDX", reinterpret_cast<const std::uint8_t*>(index.data()), index.size());
        if (data_len > 0)
            write("F.DAT", reinterpret_cast<const std::uint8_t*>(records.data()), records.size());
    }
    if (data_len == 0) base::ignore_status(keyfile::create_data("F.DAT", record_length));
    g_fail = {.at = fail & 0x7FFF, .persistent = (fail & 0x8000) != 0};
    g_shared_records = false;
    os::set_change_hook(failing_change);
    const bool index_open = keyfile::open_index("F.NDX", 0, kMode) == Status::kOk;
    const bool data_open = keyfile::open_data("F.DAT", 0, kMode) == Status::kOk;
    if (sound && g_fail.at == 0 && (!index_open || !data_open)) std::abort();
    if (index_open || data_open)
        for (std::size_t i = 0; i < nops && i < 512; ++i)
            run(ops[3 * i], base::get16(ops + 3 * i + 1), sound);
    base::ignore_status(keyfile::end_index_manager());  // the closes may fail on a damaged file
    os::set_change_hook(nullptr);
    check_no_fault(sound && !g_fail.failed);
    return 0;
}
