// The rebuild against writing the same files once, measured in one run:
// lwtool sample writes 100,000 lines into a fresh directory (the write), then
// the rebuild of the File menu (with its step messages and progress box drawn
// on the headless screen) runs on it. The goal: the rebuild takes at most
// twice the write. Also one save of the job screen with its flushes on the
// local disk: an add and a change of a line, each made durable.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "data/job_files.h"
#include "data/job_keys.h"
#include "jobs/disk_job_files.h"
#include "keyfile/file_manager.h"
#include "maint/rebuild_screen.h"
#include "scratch_dir.h"
#include "tools/check.h"
#include "tools/sample.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/shared_state.h"

namespace {

using bench_support::ScratchDir;
using bench_support::seconds_since;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_RebuildAgainstWrite(benchmark::State& state) {
    platform::headless::reset();
    platform::fill_colour_table(platform::colour_table);
    double write_s = 0;
    double rebuild_s = 0;
    for (auto _ : state) {
        ScratchDir dir;
        std::string error;
        auto start = Clock::now();
        if (!tools::write_sample({.lines = state.range(0), .last_year = 1996, .seed = 1}, error))
            throw std::runtime_error(error);
        write_s += seconds_since(start);
        if (keyfile::start_index_manager(3, 2) != base::Status::kOk) throw std::runtime_error("manager");
        start = Clock::now();
        const bool usable = maint::rebuild_on_screen(data::RebuildMode::kPack);
        rebuild_s += seconds_since(start);
        base::ignore_status(keyfile::end_index_manager());  // started above
        if (!usable || !tools::check_data_dir().problems.empty())
            state.SkipWithError("the rebuild left findings");
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["write_ms"] = write_s / n * 1000;
    state.counters["rebuild_ms"] = rebuild_s / n * 1000;
    state.counters["rebuild_per_write"] = rebuild_s / write_s;
    if (rebuild_s > 2 * write_s) state.SkipWithError("the rebuild took more than twice the write");
}
BENCHMARK(BM_RebuildAgainstWrite)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One save of the job screen, flushes and fsyncs included, on a directory
// of 3,000 lines: the add of a new line, then a change of it, alternately.
void BM_Save(benchmark::State& state) {
    ScratchDir dir;
    std::string error;
    if (!tools::write_sample({.lines = 3000, .last_year = 1996, .seed = 1}, error))
        throw std::runtime_error(error);
    if (keyfile::start_index_manager(3, 2) != base::Status::kOk) throw std::runtime_error("manager");
    if (data::open_job_files().status != base::Status::kOk) throw std::runtime_error("open");
    jobs::JobFiles files = jobs::disk_job_files();
    data::JobRecord r;
    r.code = "Z990010";
    r.description = data::padded_text("Parking deck", data::kDescriptionSize);
    r.status = 'P';
    r.bid = base::Money{25'000'000'000};
    r.month = 4;
    r.day = 2;
    r.year = 1999;
    std::int64_t saves = 0;
    for (auto _ : state) {
        data::JobRecord now = r;
        now.status = saves % 2 == 0 ? 'P' : 'Y';
        const base::Status rc = saves == 0 ? files.add_line(now) : files.change_line(r, now);
        if (rc != base::Status::kOk) state.SkipWithError("the save failed");
        r = now;
        ++saves;
    }
    base::ignore_status(data::close_job_files());  // the figures are taken
    base::ignore_status(keyfile::end_index_manager());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
