// lwtool import against lwtool sample, measured in one run: sample writes
// 100,000 lines into a fresh directory through the record operations; they
// are exported as CSV (not timed) and imported into another fresh directory
// (the file read, every row judged, the lines added to the scratch copy and
// the copy put in place). The goal: the import takes at most 1.5 times the
// sample.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "scratch_dir.h"
#include "tools/check.h"
#include "tools/export_command.h"
#include "tools/import_command.h"
#include "tools/sample.h"

namespace {

using bench_support::ScratchDir;
using bench_support::seconds_since;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void BM_ImportAgainstSample(benchmark::State& state) {
    double sample_s = 0;
    double import_s = 0;
    for (auto _ : state) {
        ScratchDir sample;
        std::string error;
        auto start = Clock::now();
        if (!tools::write_sample({.lines = state.range(0), .last_year = 1996, .seed = 1}, error))
            throw std::runtime_error(error);
        sample_s += seconds_since(start);
        const std::string csv = (sample.path / "jobs.csv").string();
        std::ostringstream out, err;
        if (tools::run_export_command({"jobs", sample.path.string(), "--out", csv}, out, err) != 0)
            throw std::runtime_error(err.str());
        ScratchDir target;
        start = Clock::now();
        if (tools::run_import_command({"jobs", target.path.string(), csv}, out, err) != 0)
            throw std::runtime_error(err.str());
        import_s += seconds_since(start);
        if (!tools::check_data_dir().problems.empty()) state.SkipWithError("the import left findings");
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["sample_ms"] = sample_s / n * 1000;
    state.counters["import_ms"] = import_s / n * 1000;
    state.counters["import_per_sample"] = import_s / sample_s;
    if (import_s > 1.5 * sample_s) state.SkipWithError("the import took more than 1.5 times the sample");
}
BENCHMARK(BM_ImportAgainstSample)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
