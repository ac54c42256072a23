// The replay of the redo journal, fuzzed. An input whose first byte is odd
// is taken as the journal's bytes after a sound head: the replay must not
// crash, whatever it reads. Otherwise the input is a run of commands (writes
// of four bytes each: file and end of command, offset low and high, length)
// made through the journal on two small files, and the journal they leave is
// then damaged (cut short, a bit flipped, a stretch repeated) by the last five
// bytes: replayed over the files as they were, it must leave them as after a
// whole number of commands (abort otherwise).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/status.h"
#include "fuzz_dir.h"
#include "keyfile/file_access.h"
#include "keyfile/journal.h"
#include "os/file_services.h"

using base::Status;

namespace {

constexpr const char* kJournal = "Journal.LW";
constexpr const char* kNames[] = {"A.KTB", "B.KTB"};

std::string read_all(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

using Files = std::vector<std::string>;
Files on_disk() { return {read_all(kNames[0]), read_all(kNames[1])}; }

void start_files() {
    write_all(kNames[0], std::string(700, 'a'));
    write_all(kNames[1], std::string(300, 'b'));
}

// Commands read from at most this many bytes of the input: with the room
// below they always fit the journal, so no checkpoint folds earlier commands
// into the files (which the replay below starts again from as they were).
constexpr std::size_t kMostCommandBytes = 8192;
constexpr std::uint64_t kRoom = 1U << 20;

// The files after each command, the first as they were.
std::vector<Files> run_commands(const std::uint8_t* p, std::size_t n) {
    std::vector<Files> states{on_disk()};
    n = std::min(n, kMostCommandBytes);
    if (keyfile::journal_open(kJournal, {.room = kRoom}) != Status::kOk) std::abort();
    int fds[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        std::uint64_t size = 0;
        if (os::open_file(kNames[i], 2, fds[i], size) != Status::kOk) std::abort();
        keyfile::journal_track(fds[i], kNames[i]);
    }
    for (std::size_t at = 0; at + 4 <= n; at += 4) {
        const std::uint64_t pos = (p[at + 1] | (p[at + 2] << 8)) % 2048;
        const std::string bytes(static_cast<std::size_t>(p[at + 3] % 64 + 1), static_cast<char>(p[at + 3]));
        if (keyfile::fa_write(fds[p[at] & 1], pos, bytes.data(), bytes.size()) != Status::kOk) std::abort();
        char back[64];
        if (keyfile::fa_read(fds[p[at] & 1], pos, back, bytes.size()) != Status::kOk ||
            std::string(back, bytes.size()) != bytes)
            std::abort();  // a read sees the write held
        if (p[at] & 0x80) {
            if (keyfile::journal_commit() != Status::kOk) std::abort();
            states.push_back(on_disk());
        }
    }
    keyfile::journal_abandon();                                  // the run ends before a checkpoint
    for (int fd : fds) base::ignore_status(os::close_file(fd));  // read back below
    return states;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_work_dir();
    fuzz_support::empty_work_dir();
    if (size == 0) return 0;
    start_files();
    if (data[0] & 1) {
        // A sound head (a journal made and left empty), then the input.
        if (keyfile::journal_open(kJournal, {.room = 0}) != Status::kOk) std::abort();
        keyfile::journal_abandon();
        std::string bytes = read_all(kJournal).substr(0, 512);
        bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
        write_all(kJournal, bytes);
        base::ignore_status(keyfile::journal_replay(kJournal));  // any status; no crash
        return 0;
    }
    const std::size_t damage_at = size >= 6 ? size - 5 : size;
    const std::vector<Files> states = run_commands(data + 1, damage_at - 1);
    std::string journal = read_all(kJournal);
    if (damage_at < size && journal.size() > 512) {
        const std::uint8_t* d = data + damage_at;
        const std::size_t span = journal.size() - 512;
        const std::size_t at = 512 + (d[0] | (d[1] << 8)) % span;
        switch (d[4] % 3) {
            case 0:
                journal.resize(at);
                break;
            case 1:
                journal[at] = static_cast<char>(journal[at] ^ (1 << (d[2] % 8)));
                break;
            default: {
                const std::size_t len = std::min<std::size_t>(d[3] + 1U, journal.size() - at);
                journal.insert(at, journal.substr(at, len));
            }
        }
    }
    start_files();
    write_all(kJournal, journal);
    base::ignore_status(keyfile::journal_replay(kJournal));  // a failed write is no half command
    const Files now = on_disk();
    for (const Files& s : states)
        if (now == s) return 0;
    std::abort();
}
