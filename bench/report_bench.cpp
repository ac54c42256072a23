// The Job Status report against the walk it is built on, measured in one
// run on the same files: lwtool sample writes 100,000 lines (six fiscal
// years, 1991 to 1996, the configuration's defaults) into a fresh directory;
// then the report with every status tagged is written to a disk file for
// each of the six years, which lists every dated job and its lines, and one
// ordered walk of JobDate.KTB (read_first and read_next, each key with its
// line from Jobs.KTB) is timed on the same open files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "data/job_file_handles.h"
#include "data/job_files.h"
#include "report_sample.h"
#include "reporting/job_status_report.h"
#include "scratch_dir.h"

namespace {

using bench_support::SampleJobFiles;
using bench_support::ScratchDir;
using bench_support::seconds_since;
using bench_support::walk_job_index;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFirstYear = 1991;
constexpr int kLastYear = 1996;

void BM_JobStatusAgainstWalk(benchmark::State& state) {
    ScratchDir dir;
    const SampleJobFiles files(state.range(0), kLastYear);
    const reporting::ReportSetting setting{.device_name = "REPORT.TXT", .today = {8, 15, kLastYear}};
    double report_s = 0;
    double walk_s = 0;
    std::int64_t keys = 0;
    std::uintmax_t report_bytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        report_bytes = 0;
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            const reporting::ReportOutcome out = reporting::write_job_status_report(
                setting, {.tagged = {true, true, true, true, true}, .fiscal_year = year});
            if (!out.ok) throw std::runtime_error(out.message);
            report_bytes += fs::file_size("REPORT.TXT");
        }
        report_s += seconds_since(start);
        start = Clock::now();
        keys = walk_job_index(data::job_file_numbers.job_dates);
        walk_s += seconds_since(start);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["report_ms"] = report_s / n * 1000;
    state.counters["walk_ms"] = walk_s / n * 1000;
    state.counters["report_per_walk"] = report_s / walk_s;
    state.counters["jobs"] = static_cast<double>(keys);
    state.counters["report_bytes"] = static_cast<double>(report_bytes);
}
BENCHMARK(BM_JobStatusAgainstWalk)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
