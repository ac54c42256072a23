// A durable save of one line against SQLite in WAL mode with
// synchronous=FULL inserting one row, on the same sample, in one run:
// lwtool sample writes the lines (100,000, or the number given), they are
// loaded into one SQLite table with the engine's indexes
// (bench/sqlite_reports.h), then each save is made 201 times, the two
// interleaved, medians compared. A save is what General Information makes
// of a new job: the line added with its keys and its month's history, and
// the files flushed (data::flush_job_files), through the redo journal; the
// same saves with the journal off (every file committed at its flush, the
// mark of unflushed changes made and removed) are reported beside them.
//   build-rel/bench/durable_save_bench [LINES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/job_record.h"
#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "scratch_dir.h"
#include "sqlite_reports.h"
#include "tools/sample.h"

namespace {

using bench_support::seconds_since;
using Clock = std::chrono::steady_clock;

constexpr int kSaves = 201;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double mean(const std::vector<double>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// A new job's line 0, one per save, in a letter the sample does not use.
data::JobRecord new_line(int n) {
    data::JobRecord r;
    r.code = "Q" + std::to_string(10000 + n) + "0";
    r.description = data::padded_text("Durable save " + std::to_string(n), data::kDescriptionSize);
    r.status = 'P';
    r.bid = base::Money{1'250'000'000};
    r.month = static_cast<std::int16_t>(1 + n % 12);
    r.day = 15;
    r.year = 1996;
    return r;
}

double engine_save(const data::JobRecord& r) {
    const auto start = Clock::now();
    if (data::add_line(r) != base::Status::kOk) throw std::runtime_error("add_line");
    if (data::flush_job_files() != base::Status::kOk) throw std::runtime_error("flush");
    return seconds_since(start);
}

void open_files(bool journal) {
    if (data::open_job_files({.create_missing = false, .journal = journal}).status != base::Status::kOk)
        throw std::runtime_error("open");
}

}  // namespace

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::stol(argv[1]) : 100'000;
    bench_support::ScratchDir dir;
    std::string error;
    if (!tools::write_sample({.lines = lines, .last_year = 1996, .seed = 1}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    data::reset_config();
    data::reset_settings();
    static_cast<void>(data::load_config(""));  // a new Config.KTB: the defaults
    if (keyfile::start_index_manager(3, 2) != base::Status::kOk) return 1;
    open_files(true);
    bench_support::SqliteJobs db("lines.db");
    db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    sqlite3_stmt* add = db.prepare("INSERT INTO lines VALUES(?,?,0,?,?,?,?,?,?,0,0,0,0,0,0)");
    auto sqlite_save = [&](const data::JobRecord& r) {
        const std::string status(1, r.status);
        const auto start = Clock::now();
        sqlite3_bind_text(add, 1, r.code.c_str(), 7, SQLITE_TRANSIENT);
        sqlite3_bind_text(add, 2, r.code.c_str(), 6, SQLITE_TRANSIENT);
        sqlite3_bind_text(add, 3, r.description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(add, 4, status.c_str(), 1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(add, 5, r.bid.raw);
        sqlite3_bind_int(add, 6, r.month);
        sqlite3_bind_int(add, 7, r.day);
        sqlite3_bind_int(add, 8, r.year);
        if (sqlite3_step(add) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.db()));
        sqlite3_reset(add);
        return seconds_since(start);
    };
    std::vector<double> journal, sqlite, plain;
    for (int i = 0; i < kSaves; ++i) {
        const data::JobRecord r = new_line(i);
        journal.push_back(engine_save(r));
        sqlite.push_back(sqlite_save(r));
    }
    if (data::close_job_files() != base::Status::kOk) return 1;
    open_files(false);
    for (int i = 0; i < kSaves; ++i) plain.push_back(engine_save(new_line(kSaves + i)));
    sqlite3_finalize(add);
    if (data::close_job_files() != base::Status::kOk) return 1;
    base::ignore_status(keyfile::end_index_manager());  // the files are closed
    std::printf("durable save of one line, %ld lines on file, %d saves each (median / mean, us)\n", lines,
                kSaves);
    std::printf("  journal           %8.1f / %8.1f\n", median(journal) * 1e6, mean(journal) * 1e6);
    std::printf("  without journal   %8.1f / %8.1f\n", median(plain) * 1e6, mean(plain) * 1e6);
    std::printf("  SQLite WAL FULL   %8.1f / %8.1f\n", median(sqlite) * 1e6, mean(sqlite) * 1e6);
    std::printf("  ratio journal / SQLite: %.2f (goal at most 1.2); without journal / SQLite: %.2f\n",
                median(journal) / median(sqlite), median(plain) / median(sqlite));
    return 0;
}
