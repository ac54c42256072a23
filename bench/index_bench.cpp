// Speed of the index manager beside SQLite and two write-through floors, on
// records of 109 bytes with 7-byte keys. Every store runs the same phases in
// one invocation (repetitions interleaved at random), medians reported.
//
//   index_bench [--records=N] [google benchmark flags]
//
// Stores: ndx1 (the engine with its single node buffer), ndx (with the
// clean-node cache), sqlite_b (journal off, synchronous off, a statement per
// change), sqlite_bx (the same, locking_mode exclusive), w (per insert one
// pwrite of the record and one of a node, two more every 21st; lookups and
// walks copy from memory), rw (w plus a pread of every node on the path and
// of the record).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "keyfile/manager_state.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Set once in main before the benchmarks are registered. The orders, the built files and the level
// count are made from it on first use and then kept, so a later change would leave them at the old
// size. key_of limits it to 10,000,000.
int g_records = 100000;
// The run's own directory under /tmp; every store's files go here, and main removes it at the end.
fs::path g_dir;
constexpr int kRecordLength = 109;

// Pads with zeros to 7 digits so that the byte order of the keys is the order of the numbers: 42
// gives "0000042". n must lie between 0 and 9,999,999, as a longer number would make the pad
// length wrap around.
std::string key_of(int n) {
    std::string s = std::to_string(n);
    return std::string(7 - s.size(), '0') + s;
}

// The key stands inside the record, then dots fill it to the full length: for 42, the 11
// characters "job 0000042" and 98 dots.
std::string record_of(int n) {
    std::string r = "job " + key_of(n);
    r.resize(kRecordLength, '.');
    return r;
}

const std::vector<int>& ascending() {
    static std::vector<int> v = [] {
        std::vector<int> a(static_cast<std::size_t>(g_records));
        std::iota(a.begin(), a.end(), 0);
        return a;
    }();
    return v;
}

// Each seed's order is made once and kept, so every store and repetition gets the same sequence.
// Only seeds 0 to 2 have a slot: 0 orders the inserts, 1 the lookups, 2 the deletes. The outer
// vector never grows, so the returned references stay valid.
const std::vector<int>& shuffled(unsigned seed) {
    static std::vector<std::vector<int>> cache(3);
    auto& v = cache[seed];
    if (v.empty()) {
        v = ascending();
        std::mt19937 rng(seed + 1);
        std::shuffle(v.begin(), v.end(), rng);
    }
    return v;
}

const std::vector<int>& insert_order(bool random) { return random ? shuffled(0) : ascending(); }

// ---- The engine ----

struct EngineFiles {
    fs::path ndx, dat;
};

// Starts the index manager afresh with the cache settings in place before any file is opened.
// Index and data file both get file number 0, which the timed calls pass. Like the other checked
// steps here, a failure aborts, since a phase that went wrong has no meaningful time.
void engine_open(const EngineFiles& f, bool cache) {
    keyfile::reset_index_manager();
    keyfile::set_node_cache(cache);
    // The cache the program gives each index file by default.
    keyfile::set_node_cache_limit(std::uint64_t{data::kDefaultNodeCacheMiB} * 1024 * 1024);
    if (keyfile::start_index_manager(3, 2) != Status::kOk) std::abort();
    if (keyfile::open_index(f.ndx.string(), 0, 18) != Status::kOk ||
        keyfile::open_data(f.dat.string(), 0, 18) != Status::kOk)
        std::abort();
}

// Called after the clock has been read in each engine phase, so the cost of closing is not in the
// figures.
void engine_close() {
    if (keyfile::end_index_manager() != Status::kOk) std::abort();
    keyfile::reset_index_manager();
}

// Removes the pair an earlier repetition left under the same tag before creating it again, and
// leaves the manager reset so that engine_open can start it anew.
EngineFiles engine_new(const std::string& tag) {
    EngineFiles f{g_dir / (tag + ".NDX"), g_dir / (tag + ".DAT")};
    fs::remove(f.ndx);
    fs::remove(f.dat);
    keyfile::reset_index_manager();
    if (keyfile::start_index_manager(3, 2) != Status::kOk) std::abort();
    if (keyfile::create_index(f.ndx.string(), 7) != Status::kOk ||
        keyfile::create_data(f.dat.string(), kRecordLength) != Status::kOk)
        std::abort();
    keyfile::reset_index_manager();
    return f;
}

// Keys and records are made before the clock starts, so only the add_record calls are timed. The
// pair must be empty, as each number in order is added as a new key.
double engine_insert(const EngineFiles& f, bool cache, const std::vector<int>& order) {
    engine_open(f, cache);
    std::vector<std::string> keys, recs;
    keys.reserve(order.size());
    recs.reserve(order.size());
    for (int n : order) {
        keys.push_back(key_of(n));
        recs.push_back(record_of(n));
    }
    auto t0 = Clock::now();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (keyfile::add_record(0, 0, keys[i], recs[i]) != Status::kOk) std::abort();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    engine_close();
    return s;
}

// A built pair of files for the read and delete phases, copied fresh each time.
const EngineFiles& engine_built(bool random) {
    // One pair per insert order, indexed by the bool: 0 ascending, 1 random. An empty path marks a
    // pair not built yet. Both are built with the node cache on, whichever setting is measured
    // later, and the time of that insert is dropped.
    static EngineFiles built[2];
    EngineFiles& b = built[random];
    if (b.ndx.empty()) {
        b = engine_new(random ? "built_r" : "built_a");
        engine_insert(b, true, insert_order(random));
    }
    return b;
}

// Overwrites the same two work files on each call, so a delete phase uses up a copy and the built
// pair stays whole for the next one.
EngineFiles engine_copy(bool random) {
    EngineFiles f{g_dir / "work.NDX", g_dir / "work.DAT"};
    fs::copy_file(engine_built(random).ndx, f.ndx, fs::copy_options::overwrite_existing);
    fs::copy_file(engine_built(random).dat, f.dat, fs::copy_options::overwrite_existing);
    return f;
}

double engine_lookup(bool cache) {
    // The copy is made as an argument, before engine_open runs. That order matters: the first call
    // may build the pair, which starts and resets the index manager itself.
    engine_open(engine_copy(true), cache);
    std::vector<std::string> keys;
    // Another seed than the inserts used, so the lookups do not follow the order in which the
    // records were added.
    for (int n : shuffled(1)) keys.push_back(key_of(n));
    std::string rec;
    auto t0 = Clock::now();
    for (const auto& k : keys)
        if (keyfile::find_equal(0, 0, k, rec) != Status::kOk) std::abort();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    engine_close();
    return s;
}

double engine_walk(bool cache, bool random) {
    engine_open(engine_copy(random), cache);
    std::string key, rec;
    int n = 0;
    auto t0 = Clock::now();
    // The loop ends on any status but kOk, so an error looks like the end of the index here; the
    // count after it tells the two apart.
    for (Status rc = keyfile::read_first(0, 0, key, rec); rc == Status::kOk;
         rc = keyfile::read_next(0, 0, key, rec))
        ++n;
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (n != g_records) std::abort();
    engine_close();
    return s;
}

double engine_delete(bool cache) {
    engine_open(engine_copy(true), cache);
    std::vector<std::string> keys;
    // Every key is deleted once, in an order unrelated to the inserts, so the copy ends with no
    // records.
    for (int n : shuffled(2)) keys.push_back(key_of(n));
    auto t0 = Clock::now();
    for (const auto& k : keys)
        if (keyfile::delete_record(0, 0, k) != Status::kOk) std::abort();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    engine_close();
    return s;
}

// ---- SQLite ----

struct Sqlite {
    sqlite3* db = nullptr;
    // The settings come before the table is touched, so they hold for all the work on it. IF NOT
    // EXISTS lets the same constructor serve a new file and a copy of a built one. The text
    // primary key gets an index of its own beside the table, so a lookup goes through the index to
    // the row.
    explicit Sqlite(const fs::path& p, bool exclusive) {
        if (sqlite3_open(p.c_str(), &db) != SQLITE_OK) std::abort();
        exec("PRAGMA journal_mode=OFF");
        exec("PRAGMA synchronous=OFF");
        if (exclusive) exec("PRAGMA locking_mode=EXCLUSIVE");
        exec("CREATE TABLE IF NOT EXISTS t(k TEXT PRIMARY KEY, v BLOB)");
    }
    // sqlite3_close refuses while a statement is still open, so each phase finalizes its statement
    // before the object goes out of scope.
    ~Sqlite() { sqlite3_close(db); }
    void exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
        return s;
    }
};

// The reset makes the statement ready for the next binding; without it the next bind would fail.
void sqlite_step_done(sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) std::abort();
    sqlite3_reset(s);
}

double sqlite_insert(const fs::path& p, bool exclusive, const std::vector<int>& order) {
    // Starts from no file, because rows left from an earlier repetition would clash with the
    // primary key.
    fs::remove(p);
    Sqlite db(p, exclusive);
    sqlite3_stmt* ins = db.prepare("INSERT INTO t(k, v) VALUES(?, ?)");
    std::vector<std::string> keys, recs;
    for (int n : order) {
        keys.push_back(key_of(n));
        recs.push_back(record_of(n));
    }
    auto t0 = Clock::now();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text. That holds
        // because keys and recs are filled before the loop and not changed until the statement is
        // finalized. No transaction is opened around the loop, so each insert is one of its own.
        sqlite3_bind_text(ins, 1, keys[i].data(), 7, SQLITE_STATIC);
        sqlite3_bind_blob(ins, 2, recs[i].data(), kRecordLength, SQLITE_STATIC);
        sqlite_step_done(ins);
    }
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    sqlite3_finalize(ins);
    return s;
}

// The counterpart of engine_copy: builds a database once per insert order, then hands out a fresh
// copy. The building connection is closed when sqlite_insert returns, before the file is copied.
fs::path sqlite_copy(bool random) {
    static fs::path built[2];
    if (built[random].empty()) {
        built[random] = g_dir / (random ? "built_r.db" : "built_a.db");
        sqlite_insert(built[random], false, insert_order(random));
    }
    fs::path p = g_dir / "work.db";
    fs::copy_file(built[random], p, fs::copy_options::overwrite_existing);
    return p;
}

double sqlite_lookup(bool exclusive) {
    Sqlite db(sqlite_copy(true), exclusive);
    sqlite3_stmt* q = db.prepare("SELECT v FROM t WHERE k = ?");
    std::vector<std::string> keys;
    for (int n : shuffled(1)) keys.push_back(key_of(n));
    std::string rec;
    auto t0 = Clock::now();
    for (const auto& k : keys) {
        sqlite3_bind_text(q, 1, k.data(), 7, SQLITE_STATIC);
        if (sqlite3_step(q) != SQLITE_ROW) std::abort();
        // The row is copied out before the reset, since the blob pointer is valid only until the
        // statement is stepped, reset or finalized. It also matches the engine's lookup, which
        // fills a string of the caller's.
        rec.assign(static_cast<const char*>(sqlite3_column_blob(q, 0)), sqlite3_column_bytes(q, 0));
        sqlite3_reset(q);
    }
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    sqlite3_finalize(q);
    return s;
}

double sqlite_walk(bool exclusive, bool random) {
    Sqlite db(sqlite_copy(random), exclusive);
    sqlite3_stmt* q = db.prepare("SELECT k, v FROM t ORDER BY k");
    std::string key, rec;
    int n = 0;
    auto t0 = Clock::now();
    while (sqlite3_step(q) == SQLITE_ROW) {
        key.assign(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), 7);
        rec.assign(static_cast<const char*>(sqlite3_column_blob(q, 1)), sqlite3_column_bytes(q, 1));
        ++n;
    }
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    sqlite3_finalize(q);
    // sqlite3_step ends the loop on an error as well as after the last row; the count catches a
    // walk cut short.
    if (n != g_records) std::abort();
    return s;
}

double sqlite_delete(bool exclusive) {
    Sqlite db(sqlite_copy(true), exclusive);
    sqlite3_stmt* del = db.prepare("DELETE FROM t WHERE k = ?");
    std::vector<std::string> keys;
    for (int n : shuffled(2)) keys.push_back(key_of(n));
    auto t0 = Clock::now();
    for (const auto& k : keys) {
        sqlite3_bind_text(del, 1, k.data(), 7, SQLITE_STATIC);
        sqlite_step_done(del);
    }
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    sqlite3_finalize(del);
    return s;
}

// ---- The floors ----

// Levels of a path in the engine's tree of g_records random keys.
int engine_levels() {
    // Measured once and kept. The first call copies and opens the engine's files, so the floor
    // phases call this before they start their clock.
    static int levels = [] {
        engine_open(engine_copy(true), false);
        std::string rec;
        int most = 0;
        for (int n = 0; n < 200; ++n) {
            // Steps of 37 spread the 200 sampled keys: n = 3 looks up key 111, and the remainder
            // keeps a small file's keys in range.
            if (keyfile::find_equal(0, 0, key_of(n * 37 % g_records), rec) != Status::kOk) std::abort();
            // The depth is read right after each lookup, while the state still describes that
            // path; the greatest one found sets how many nodes read_path reads.
            most = std::max(most, keyfile::manager().index_files[0].st.depth + 1);
        }
        engine_close();
        return most;
    }();
    return levels;
}

// Plain files and a memory image that stand in for a store, made anew for each phase. All the
// setup is in the constructor, which runs before the phase's clock starts.
struct Floor {
    int fd_data = -1, fd_index = -1;
    std::vector<char> records;  // what lookups and walks copy from
    // Shared by all node reads and writes; only the transfer counts, not the content.
    char node[512] = {};
    Floor() {
        fd_data = open((g_dir / "floor.dat").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        fd_index = open((g_dir / "floor.ndx").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        records.resize(static_cast<std::size_t>(g_records) * kRecordLength);
        for (int n = 0; n < g_records; ++n)
            std::memcpy(&records[static_cast<std::size_t>(n) * kRecordLength], record_of(n).data(),
                        kRecordLength);
        // Files as large as the engine's, so reads find data.
        for (int n = 0; n < g_records; ++n)
            pwrite(fd_data, &records[static_cast<std::size_t>(n) * kRecordLength], kRecordLength,
                   32 + static_cast<off_t>(n) * kRecordLength);
        // One block more than node_at's remainder can take, as it skips block 0. With 100,000
        // records that is 5,002 blocks, 0 to 5,001, and node_at reaches 5,001 at most, so
        // read_path always finds 512 bytes.
        for (int b = 0; b < g_records / 20 + 2; ++b) pwrite(fd_index, node, 512, static_cast<off_t>(b) * 512);
    }
    ~Floor() {
        close(fd_data);
        close(fd_index);
    }
    // Spreads the numbers over the blocks after the first. With 100,000 records, n = 12,345 leaves
    // 2,343 on division by 5,001 and so lands on block 2,344.
    off_t node_at(int n) const { return 512 + static_cast<off_t>(n % (g_records / 20 + 1)) * 512; }
    off_t record_at(int n) const { return 32 + static_cast<off_t>(n) * kRecordLength; }
    // Dividing by the level sends each read of a path to another block, except for small n: with
    // 100,000 records and three levels, 12,345 reads blocks 2,344, 1,172 and 4,116. With levels at
    // 0 it does nothing, which is how w shares the loops of rw.
    void read_path(int n, int levels) {
        for (int l = 0; l < levels; ++l)
            if (pread(fd_index, node, 512, node_at(n / (l + 1))) != 512) std::abort();
    }
};

double floor_insert(bool reads, const std::vector<int>& order) {
    Floor f;
    int levels = reads ? engine_levels() : 0;
    auto t0 = Clock::now();
    int i = 0;
    for (int n : order) {
        f.read_path(n, levels);
        pwrite(f.fd_data, &f.records[static_cast<std::size_t>(n) * kRecordLength], kRecordLength,
               f.record_at(n));
        pwrite(f.fd_index, f.node, 512, f.node_at(n));
        // i counts inserts from 1, so the first extra pair comes with the 21st; 100,000 inserts
        // make 4,761 such pairs.
        if (++i % 21 == 0) {
            pwrite(f.fd_index, f.node, 512, f.node_at(n + 1));
            pwrite(f.fd_index, f.node, 512, f.node_at(n + 2));
        }
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double floor_lookup(bool reads) {
    Floor f;
    int levels = reads ? engine_levels() : 0;
    char rec[kRecordLength];
    auto t0 = Clock::now();
    for (int n : shuffled(1)) {
        f.read_path(n, levels);
        if (reads)
            pread(f.fd_data, rec, kRecordLength, f.record_at(n));
        else
            std::memcpy(rec, &f.records[static_cast<std::size_t>(n) * kRecordLength], kRecordLength);
        // Keeps the compiler from dropping a copy whose result is never used.
        benchmark::DoNotOptimize(rec);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Records lie in the order they were added, so a walk of the randomly built
// file reads them scattered, as the engine does.
double floor_walk(bool reads, bool random) {
    Floor f;
    // Turns the insert order round: place[n] is the position at which number n was added. If the
    // order begins 5, 2, then place[5] is 0 and place[2] is 1. For the ascending order it maps
    // each number to itself. Only the reading branch uses it.
    std::vector<int> place(static_cast<std::size_t>(g_records));
    const auto& order = insert_order(random);
    for (int i = 0; i < g_records; ++i)
        place[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
    char rec[kRecordLength];
    auto t0 = Clock::now();
    for (int n = 0; n < g_records; ++n) {
        if (reads) {
            // One node read serves 29 records in a row, beginning with the first; 100,000 records
            // take 3,449 node reads.
            if (n % 29 == 0) f.read_path(n, 1);
            pread(f.fd_data, rec, kRecordLength, f.record_at(place[static_cast<std::size_t>(n)]));
        } else {
            std::memcpy(rec, &f.records[static_cast<std::size_t>(n) * kRecordLength], kRecordLength);
        }
        benchmark::DoNotOptimize(rec);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double floor_delete(bool reads) {
    Floor f;
    int levels = reads ? engine_levels() : 0;
    // Each delete writes one whole node and just these three bytes at the start of the record, not
    // the full record.
    char link[3] = {};
    auto t0 = Clock::now();
    for (int n : shuffled(2)) {
        f.read_path(n, levels);
        pwrite(f.fd_index, f.node, 512, f.node_at(n));
        pwrite(f.fd_data, link, 3, f.record_at(n));
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// ---- Registration ----

enum Store { kNdx1, kNdx, kSqliteB, kSqliteBx, kW, kRw };
// Indexed by Store, so the names must stay in the order of the enumerators.
const char* kStoreNames[] = {"ndx1", "ndx", "sqlite_b", "sqlite_bx", "w", "rw"};
// run_once takes every phase up to kInsertAscending as an insert, and main loops from the first
// enumerator to the last, so the inserts must stay in front.
enum Phase { kInsertRandom, kInsertAscending, kLookup, kWalkRandom, kWalkAscending, kDeleteRandom };
const char* kPhaseNames[] = {"insert_random", "insert_ascending", "lookup",
                             "walk_random",   "walk_ascending",   "delete_random"};

// Runs one phase on one store and returns the seconds it timed itself. Setup such as copying files
// lies outside that time.
double run_once(Store store, Phase phase) {
    // Also true for lookup and delete, but only the insert and walk calls take it; the others
    // always use the randomly built files.
    bool random = phase != kInsertAscending && phase != kWalkAscending;
    switch (store) {
        case kNdx1:
        case kNdx: {
            bool cache = store == kNdx;
            if (phase <= kInsertAscending)
                return engine_insert(engine_new("bench"), cache, insert_order(random));
            if (phase == kLookup) return engine_lookup(cache);
            if (phase == kDeleteRandom) return engine_delete(cache);
            return engine_walk(cache, random);
        }
        case kSqliteB:
        case kSqliteBx: {
            bool excl = store == kSqliteBx;
            if (phase <= kInsertAscending)
                return sqlite_insert(g_dir / "bench.db", excl, insert_order(random));
            if (phase == kLookup) return sqlite_lookup(excl);
            if (phase == kDeleteRandom) return sqlite_delete(excl);
            return sqlite_walk(excl, random);
        }
        // Takes kW and kRw, which differ only in whether they read.
        default: {
            bool reads = store == kRw;
            if (phase <= kInsertAscending) return floor_insert(reads, insert_order(random));
            if (phase == kLookup) return floor_lookup(reads);
            if (phase == kDeleteRandom) return floor_delete(reads);
            return floor_walk(reads, random);
        }
    }
}

void run_benchmark(benchmark::State& state, Store store, Phase phase) {
    // The phase's own seconds replace the library's clock, which would count the setup too; this
    // needs UseManualTime at registration.
    for (auto _ : state) state.SetIterationTime(run_once(store, phase));
    state.SetItemsProcessed(state.iterations() * g_records);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string reps = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // The defaults go before the caller's arguments, so the same flag given on the command line is
    // parsed later and wins. The strings must outlive args, which holds pointers into them.
    args.push_back(argv[0]);
    args.push_back(interleave.data());
    args.push_back(reps.data());
    args.push_back(aggregates.data());
    for (int i = 1; i < argc; ++i) {
        // Taken out here and not passed on, as the benchmark library does not know this flag.
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            g_records = std::atoi(argv[i] + 10);
        else
            args.push_back(argv[i]);
    }
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char tmpl[] = "/tmp/lwbench.XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    g_dir = tmpl;
    for (int s = kNdx1; s <= kRw; ++s)
        for (int p = kInsertRandom; p <= kDeleteRandom; ++p) {
            std::string name =
                std::string(kStoreNames[s]) + "/" + kPhaseNames[p] + "/" + std::to_string(g_records);
            // A name such as "ndx/lookup/100000" can be picked with the library's filter flag. One
            // iteration is a whole phase over all the records, so the samples behind the medians
            // come from the repetitions.
            benchmark::RegisterBenchmark(name.c_str(), run_benchmark, static_cast<Store>(s),
                                         static_cast<Phase>(p))
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_dir);
    return 0;
}
