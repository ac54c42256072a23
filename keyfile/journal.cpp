#include "keyfile/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "os/file_services.h"

namespace keyfile {

using base::Status;
namespace {

// The head block: magic, generation, checksum of both.
constexpr std::uint64_t kHeadBytes = 512;
constexpr std::array<std::uint8_t, 8> kHeadMagic = {'L', 'W', 'J', 'O', 'U', 'R', 'N', '1'};
// A command: magic, generation, sequence, entry count, body length, then the
// body (per write: name length, name, offset, length, bytes) and a checksum
// of everything before it.
constexpr std::uint32_t kBatchMagic = 0x4A42574CU;  // "LWBJ"
constexpr std::size_t kBatchHeadBytes = 24;
constexpr std::size_t kBatchTailBytes = 4;
// No key file comes near it; a longer write is damage, never applied.
constexpr std::uint64_t kMaxFileBytes = 1ULL << 32;
// Room for a few saves of the job screens on a disk too small for more.
constexpr std::uint64_t kLeastRoom = kHeadBytes + 16 * 1024;
constexpr int kLockedReadWrite = 18;

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint64_t get(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

struct Write {
    int handle = -1;
    std::uint64_t pos = 0;
    std::vector<std::uint8_t> bytes;
};

struct Tracked {
    std::string name;
    std::uint64_t disk_size = 0;  // what the file holds on disk
    std::uint64_t size = 0;       // with the writes held
    std::uint64_t reserved = 0;   // room taken on the disk for it
    bool written = false;         // since the last checkpoint
};

struct Journal {
    int fd = -1;
    std::uint64_t generation = 0;
    std::uint64_t file_bytes = 0;  // the journal file's length
    std::string name;
    std::uint64_t end = kHeadBytes;  // where the next command goes
    std::uint32_t next_seq = 1;
    std::map<int, Tracked> files;
    // The writes held, in order, and by range for reads; a write over the same
    // range replaces the earlier one, which it covers whole.
    std::map<std::uint64_t, Write> held;
    std::map<std::tuple<int, std::uint64_t, std::size_t>, std::uint64_t> by_range;
    std::uint64_t next_write = 0;
    std::size_t longest = 0;
    std::uint64_t held_bytes = 0;  // their encoded length
};
Journal g;

std::size_t entry_bytes(const Tracked& t, std::size_t n) { return 1 + t.name.size() + 12 + n; }

std::vector<std::uint8_t> encode_head(std::uint64_t generation) {
    std::vector<std::uint8_t> out(kHeadMagic.begin(), kHeadMagic.end());
    put(out, generation, 8);
    put(out, crc32(out.data(), out.size()), 4);
    out.resize(kHeadBytes, 0);
    return out;
}

bool decode_head(const std::uint8_t* p, std::uint64_t& generation) {
    if (!std::equal(kHeadMagic.begin(), kHeadMagic.end(), p)) return false;
    if (crc32(p, 16) != get(p + 16, 4)) return false;
    generation = get(p + 8, 8);
    return true;
}

// A name the journal may write to: a file of the current directory.
bool plain_name(std::string_view name) {
    return !name.empty() && name.size() < 256 && name.find_first_of("/\\:") == std::string_view::npos &&
           name != "." && name != "..";
}

Status sync_data(int fd) {
    if (Status rc = os::pass_change_hook(); rc != Status::kOk) return rc;
    return fdatasync(fd) == 0 ? Status::kOk : os::error_from_errno(errno);
}

// Zeros from the journal's end to bytes, so that later commands overwrite
// data already on disk and change no length.
Status grow_journal(std::uint64_t bytes) {
    static const std::vector<std::uint8_t> zeros(64 * 1024, 0);
    while (g.file_bytes < bytes) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), bytes - g.file_bytes));
        if (Status rc = os::write_at(g.fd, g.file_bytes, zeros.data(), n); rc != Status::kOk) return rc;
        g.file_bytes += n;
    }
    return Status::kOk;
}

Status write_head() {
    const std::vector<std::uint8_t> head = encode_head(g.generation);
    if (Status rc = os::write_at(g.fd, 0, head.data(), head.size()); rc != Status::kOk) return rc;
    g.file_bytes = std::max(g.file_bytes, kHeadBytes);
    return sync_data(g.fd);
}

// A journal write as it is replayed.
struct Entry {
    std::string name;
    std::uint64_t pos = 0;
    std::vector<std::uint8_t> bytes;
};

// The body of one command, or false when any part of it does not parse.
bool parse_body(const std::uint8_t* p, std::size_t n, std::uint32_t count, std::vector<Entry>& out) {
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (n - at < 1) return false;
        const std::size_t name_len = p[at++];
        if (n - at < name_len + 12) return false;
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(p + at), name_len);
        at += name_len;
        e.pos = get(p + at, 8);
        const std::uint64_t len = get(p + at + 8, 4);
        at += 12;
        if (!plain_name(e.name) || len == 0 || len > n - at || len > kMaxFileBytes ||
            e.pos > kMaxFileBytes - len)
            return false;
        e.bytes.assign(p + at, p + at + len);
        at += static_cast<std::size_t>(len);
        out.push_back(std::move(e));
    }
    return at == n;
}

// Every command of the current generation that is whole, in order, from
// the journal's bytes; the first that is not ends the reading.
std::vector<Entry> committed_entries(const std::vector<std::uint8_t>& j, std::uint64_t generation) {
    std::vector<Entry> out;
    std::size_t at = kHeadBytes;
    for (std::uint32_t seq = 1;; ++seq) {
        if (j.size() - at < kBatchHeadBytes + kBatchTailBytes) break;
        const std::uint8_t* h = j.data() + at;
        const std::uint64_t body = get(h + 20, 4);
        if (get(h, 4) != kBatchMagic || get(h + 4, 8) != generation || get(h + 12, 4) != seq) break;
        if (body > j.size() - at - kBatchHeadBytes - kBatchTailBytes) break;
        const std::size_t whole = kBatchHeadBytes + static_cast<std::size_t>(body);
        if (crc32(h, whole) != get(h + whole, 4)) break;
        std::vector<Entry> batch;
        if (!parse_body(h + kBatchHeadBytes, static_cast<std::size_t>(body),
                        static_cast<std::uint32_t>(get(h + 16, 4)), batch))
            break;
        for (Entry& e : batch) out.push_back(std::move(e));
        at += whole + kBatchTailBytes;
    }
    return out;
}

// Writes the committed commands to their files and syncs them. Every file is
// opened with the program's lock before anything is written: one that another
// run holds (kAccessDenied) leaves all of them untouched and the journal for
// later. A file that is gone is passed over (its writes have nowhere to go);
// any other failure is the status.
Status redo(const std::vector<Entry>& entries) {
    std::map<std::string, int> opened;
    Status first = Status::kOk;
    for (const Entry& e : entries) {
        if (opened.count(e.name) != 0) continue;
        int fd = -1;
        std::uint64_t size = 0;
        const Status rc = os::open_file(e.name, kLockedReadWrite, fd, size);
        if (rc != Status::kOk && rc != Status::kFileNotFound && first == Status::kOk) first = rc;
        opened.emplace(e.name, rc == Status::kOk ? fd : -1);
    }
    for (const Entry& e : entries) {
        const int fd = opened.at(e.name);
        if (fd < 0 || first == Status::kAccessDenied) continue;
        if (Status rc = os::write_at(fd, e.pos, e.bytes.data(), e.bytes.size());
            rc != Status::kOk && first == Status::kOk)
            first = rc;
    }
    for (const auto& [name, fd] : opened) {
        if (fd < 0) continue;
        if (first != Status::kAccessDenied) {
            if (Status rc = os::commit(fd); rc != Status::kOk && first == Status::kOk) first = rc;
        }
        if (Status rc = os::close_file(fd); rc != Status::kOk && first == Status::kOk) first = rc;
    }
    return first;
}

// The journal just opened: its whole commands redone, then a new generation.
Status replay_open_journal() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(g.file_bytes));
    if (!bytes.empty()) {
        if (Status rc = os::read_at(g.fd, 0, bytes.data(), bytes.size()); rc != Status::kOk) return rc;
    }
    std::uint64_t generation = 0;
    Status rc = Status::kOk;
    if (bytes.size() >= kHeadBytes && decode_head(bytes.data(), generation)) {
        rc = redo(committed_entries(bytes, generation));
        if (rc == Status::kAccessDenied) return rc;  // kept whole for a later start
        ++generation;
    } else {
        // No head: new, or cut off while it was first written, when no command
        // was in it yet. A generation no old command can carry.
        generation = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) |
                     (1ULL << 63);
    }
    g.generation = generation;
    const Status head = write_head();
    return rc != Status::kOk ? rc : head;
}

// The held writes that overlap [pos, pos + n) of handle, oldest first.
std::vector<const Write*> overlapping(int handle, std::uint64_t pos, std::size_t n) {
    std::vector<std::uint64_t> seqs;
    const std::uint64_t from = pos >= g.longest ? pos - g.longest : 0;
    for (auto it = g.by_range.lower_bound({handle, from, 0});
         it != g.by_range.end() && std::get<0>(it->first) == handle && std::get<1>(it->first) < pos + n;
         ++it) {
        if (std::get<1>(it->first) + std::get<2>(it->first) > pos) seqs.push_back(it->second);
    }
    std::sort(seqs.begin(), seqs.end());
    std::vector<const Write*> out;
    for (std::uint64_t s : seqs) out.push_back(&g.held.at(s));
    return out;
}

void hold(int handle, std::uint64_t pos, const std::uint8_t* p, std::size_t n) {
    const auto key = std::make_tuple(handle, pos, n);
    if (auto it = g.by_range.find(key); it != g.by_range.end()) {
        g.held.erase(it->second);
        g.by_range.erase(it);
    } else {
        g.held_bytes += entry_bytes(g.files.at(handle), n);
    }
    const std::uint64_t seq = g.next_write++;
    g.held.emplace(seq, Write{handle, pos, std::vector<std::uint8_t>(p, p + n)});
    g.by_range.emplace(key, seq);
    g.longest = std::max(g.longest, n);
}

void drop_held(int handle) {
    for (auto it = g.by_range.begin(); it != g.by_range.end();) {
        if (std::get<0>(it->first) != handle) {
            ++it;
            continue;
        }
        g.held_bytes -= entry_bytes(g.files.at(handle), std::get<2>(it->first));
        g.held.erase(it->second);
        it = g.by_range.erase(it);
    }
}

std::vector<std::uint8_t> encode_batch() {
    std::vector<std::uint8_t> out;
    out.reserve(kBatchHeadBytes + g.held_bytes + kBatchTailBytes);
    put(out, kBatchMagic, 4);
    put(out, g.generation, 8);
    put(out, g.next_seq, 4);
    put(out, g.held.size(), 4);
    put(out, g.held_bytes, 4);
    for (const auto& [seq, w] : g.held) {
        const Tracked& t = g.files.at(w.handle);
        put(out, t.name.size(), 1);
        out.insert(out.end(), t.name.begin(), t.name.end());
        put(out, w.pos, 8);
        put(out, w.bytes.size(), 4);
        out.insert(out.end(), w.bytes.begin(), w.bytes.end());
    }
    put(out, crc32(out.data(), out.size()), 4);
    return out;
}

// The held writes to their files (the page cache: other readers see them at
// once); they are dropped only once all are written.
Status write_held() {
    for (const auto& [seq, w] : g.held) {
        if (Status rc = os::write_at(w.handle, w.pos, w.bytes.data(), w.bytes.size()); rc != Status::kOk)
            return rc;
        Tracked& t = g.files.at(w.handle);
        t.disk_size = std::max(t.disk_size, w.pos + w.bytes.size());
        t.written = true;
    }
    g.held.clear();
    g.by_range.clear();
    g.held_bytes = 0;
    return Status::kOk;
}

}  // namespace

bool journal_is_open() { return g.fd >= 0; }

Status journal_open(std::string_view name, const JournalOptions& options) {
    if (journal_is_open()) return Status::kOk;
    if (Status rc = os::create_new(name); rc != Status::kOk && rc != Status::kDosFileExists) return rc;
    std::uint64_t size = 0;
    if (Status rc = os::open_file(name, kLockedReadWrite, g.fd, size); rc != Status::kOk) {
        g.fd = -1;
        return rc;
    }
    g.file_bytes = size;
    Status rc = replay_open_journal();
    if (rc == Status::kOk && g.file_bytes < options.room) {
        rc = grow_journal(options.room);
        for (const std::uint64_t less : {kLeastRoom, kHeadBytes}) {
            if (rc == Status::kOk) break;
            // A small disk: what was written is given back and less is asked for.
            rc = os::cut_file(g.fd, kHeadBytes);
            g.file_bytes = kHeadBytes;
            if (rc == Status::kOk) rc = grow_journal(less);
        }
        if (rc == Status::kOk) rc = os::commit(g.fd);
        if (rc == Status::kOk) rc = os::commit_directory_of(name);
    }
    if (rc != Status::kOk) {
        // The failure is what the caller reports; the journal holds no command.
        base::ignore_status(os::close_file(g.fd));
        g = Journal{};
        return rc;
    }
    g.name = std::string(name);
    g.end = kHeadBytes;
    g.next_seq = 1;
    return Status::kOk;
}

void journal_abandon() {
    if (journal_is_open()) base::ignore_status(os::close_file(g.fd));  // nothing more is written
    g = Journal{};
}

Status journal_close() {
    if (!journal_is_open()) return Status::kOk;
    Status rc = journal_commit();
    if (rc == Status::kOk) rc = journal_checkpoint();
    // Empty and synced with the files: a clean directory holds no journal.
    // Removed while it is still locked, so no run that opens it next loses it.
    const Status removed = rc == Status::kOk ? os::delete_file(g.name) : Status::kOk;
    const Status closed = os::close_file(g.fd);
    g = Journal{};
    return rc != Status::kOk ? rc : closed != Status::kOk ? closed : removed;
}

Status journal_commit() {
    if (!journal_is_open() || g.held.empty()) return Status::kOk;
    const std::uint64_t need = kBatchHeadBytes + g.held_bytes + kBatchTailBytes;
    if (g.end + need > g.file_bytes) {
        if (Status rc = journal_checkpoint(); rc != Status::kOk) return rc;
    }
    const std::vector<std::uint8_t> batch = encode_batch();
    if (Status rc = os::write_at(g.fd, g.end, batch.data(), batch.size()); rc != Status::kOk) return rc;
    if (Status rc = sync_data(g.fd); rc != Status::kOk) return rc;
    g.end += batch.size();
    ++g.next_seq;
    return write_held();
}

Status journal_checkpoint() {
    if (!journal_is_open()) return Status::kOk;
    for (auto& [handle, t] : g.files) {
        if (!t.written) continue;
        if (Status rc = os::commit(handle); rc != Status::kOk) return rc;
        t.written = false;
    }
    if (g.end == kHeadBytes) return Status::kOk;
    ++g.generation;
    if (Status rc = write_head(); rc != Status::kOk) return rc;
    g.end = kHeadBytes;
    g.next_seq = 1;
    return Status::kOk;
}

void journal_track(int handle, std::string_view name) {
    if (!journal_is_open() || !plain_name(name)) return;
    struct stat st {};
    const auto size = fstat(handle, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    g.files[handle] = Tracked{std::string(name), size, size, size, false};
}

bool journal_tracks(int handle) { return journal_is_open() && g.files.count(handle) != 0; }

Status journal_write(int handle, std::uint64_t pos, const void* buf, std::size_t n) {
    Tracked& t = g.files.at(handle);
    const std::uint64_t end = pos + n;
    // The room the write will take in the file is taken now, so that a full
    // disk fails this write (and the request is undone) as it did before.
    if (end > t.reserved) {
        if (Status rc = os::pass_change_hook(); rc != Status::kOk) return rc;
        const auto from = static_cast<off_t>(t.reserved);
        const auto len = static_cast<off_t>(end - t.reserved);
        if (fallocate(handle, FALLOC_FL_KEEP_SIZE, from, len) != 0 && errno != EOPNOTSUPP)
            return errno == ENOSPC ? Status::kShortTransfer : os::error_from_errno(errno);
        t.reserved = end;
    }
    // And the journal's room for the command, ahead of the commit.
    const std::uint64_t need =
        kHeadBytes + kBatchHeadBytes + g.held_bytes + entry_bytes(t, n) + kBatchTailBytes;
    if (need > g.file_bytes) {
        Status rc = grow_journal(std::max(need, 2 * g.file_bytes));
        if (rc == Status::kShortTransfer) rc = grow_journal(need);
        if (rc != Status::kOk) return rc;
    }
    hold(handle, pos, static_cast<const std::uint8_t*>(buf), n);
    t.size = std::max(t.size, end);
    return Status::kOk;
}

Status journal_read(int handle, std::uint64_t pos, void* buf, std::size_t n) {
    const Tracked& t = g.files.at(handle);
    if (g.held.empty()) return os::read_at(handle, pos, buf, n);
    if (pos + n > t.size) return Status::kShortTransfer;
    auto* out = static_cast<std::uint8_t*>(buf);
    const std::size_t on_disk =
        pos >= t.disk_size ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(n, t.disk_size - pos));
    if (on_disk > 0) {
        if (Status rc = os::read_at(handle, pos, out, on_disk); rc != Status::kOk) return rc;
    }
    std::memset(out + on_disk, 0, n - on_disk);
    for (const Write* w : overlapping(handle, pos, n)) {
        const std::uint64_t from = std::max(pos, w->pos);
        const std::uint64_t to = std::min(pos + n, w->pos + w->bytes.size());
        std::memcpy(out + (from - pos), w->bytes.data() + (from - w->pos),
                    static_cast<std::size_t>(to - from));
    }
    return Status::kOk;
}

std::uint64_t journal_file_size(int handle) { return g.files.at(handle).size; }

Status journal_cut(int handle, std::uint64_t size) {
    Tracked& t = g.files.at(handle);
    std::vector<Write> kept;
    for (const auto& [seq, w] : g.held) {
        if (w.handle != handle || w.pos >= size) continue;
        Write k = w;
        if (k.pos + k.bytes.size() > size) k.bytes.resize(static_cast<std::size_t>(size - k.pos));
        kept.push_back(std::move(k));
    }
    // The writes of other files keep their order; those of this one follow,
    // which changes nothing, as no two files share bytes.
    drop_held(handle);
    for (const Write& w : kept) hold(handle, w.pos, w.bytes.data(), w.bytes.size());
    t.size = std::min(t.size, size);
    if (t.disk_size <= size) return Status::kOk;
    const Status rc = os::cut_file(handle, size);
    if (rc == Status::kOk) t.disk_size = size;
    t.reserved = std::min(t.reserved, t.disk_size);
    return rc;
}

Status journal_release(int handle) {
    Status rc = journal_commit();
    if (rc == Status::kOk) rc = journal_checkpoint();
    // What could not be written goes with the handle; the status says so.
    drop_held(handle);
    g.files.erase(handle);
    return rc;
}

Status journal_replay(std::string_view name) {
    if (journal_is_open() || !os::file_exists(name)) return Status::kOk;
    const Status rc = journal_open(name, {.room = 0});
    if (rc == Status::kAccessDenied) return Status::kOk;  // in use by a run that holds its files
    if (rc != Status::kOk) return rc;
    return journal_close();
}

}  // namespace keyfile
