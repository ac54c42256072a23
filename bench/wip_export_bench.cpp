// The WIP schedule and the job export against the walk they are built on,
// measured in one run on the same files: lwtool sample writes 100,000 lines
// into a fresh directory; then the combined WIP schedule is written to a
// disk file (the printed form, and the CSV form), all job lines are
// exported as CSV, and one ordered walk of JobNdx.KTB (read_first and
// read_next, each key with its line from Jobs.KTB) is timed on the same
// open files. Each of the three walks JobNdx.KTB once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "data/job_file_handles.h"
#include "data/job_files.h"
#include "report_sample.h"
#include "reporting/job_export.h"
#include "reporting/wip_schedule.h"
#include "scratch_dir.h"

namespace {

using bench_support::SampleJobFiles;
using bench_support::ScratchDir;
using bench_support::seconds_since;
using bench_support::walk_job_index;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLastYear = 1996;

template <typename Write>
double timed(Write&& write) {
    const auto start = Clock::now();
    const reporting::ReportOutcome out = write();
    if (!out.ok) throw std::runtime_error(out.message);
    return seconds_since(start);
}

void BM_WipAndExportAgainstWalk(benchmark::State& state) {
    ScratchDir dir;
    const SampleJobFiles files(state.range(0), kLastYear);
    const reporting::WipScheduleOptions options{
        .work = {.type = reporting::WorkReportType::kCombined, .fiscal_year = kLastYear},
        .as_of = {8, 15, kLastYear}};
    reporting::ReportSetting printed{.device_name = "WIP.TXT", .today = {8, 15, kLastYear}};
    reporting::ReportSetting csv = printed;
    csv.device_name = "WIP.CSV";
    csv.form = reporting::ReportForm::kCsv;
    double wip_s = 0, wip_csv_s = 0, export_s = 0, walk_s = 0;
    std::int64_t keys = 0;
    for (auto _ : state) {
        wip_s += timed([&] { return reporting::write_wip_schedule(printed, options); });
        wip_csv_s += timed([&] { return reporting::write_wip_schedule(csv, options); });
        export_s += timed([] { return reporting::export_job_lines("JOBS.CSV"); });
        const auto start = Clock::now();
        keys = walk_job_index(data::job_file_numbers.job_codes);
        walk_s += seconds_since(start);
    }
    state.counters["wip_bytes"] = static_cast<double>(fs::file_size("WIP.TXT"));
    state.counters["export_bytes"] = static_cast<double>(fs::file_size("JOBS.CSV"));
    const auto n = static_cast<double>(state.iterations());
    state.counters["wip_ms"] = wip_s / n * 1000;
    state.counters["wip_csv_ms"] = wip_csv_s / n * 1000;
    state.counters["export_ms"] = export_s / n * 1000;
    state.counters["walk_ms"] = walk_s / n * 1000;
    state.counters["wip_per_walk"] = wip_s / walk_s;
    state.counters["export_per_walk"] = export_s / walk_s;
    state.counters["lines"] = static_cast<double>(keys);
}
BENCHMARK(BM_WipAndExportAgainstWalk)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
