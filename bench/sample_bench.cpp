// lwtool sample and check on a fresh data directory: 100,000 job lines
// written through the record operations, then the whole directory checked.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "scratch_dir.h"
#include "tools/check.h"
#include "tools/sample.h"

namespace {

using bench_support::ScratchDir;
namespace fs = std::filesystem;

// The last year and the seed are fixed, so equal line counts give the same job lines in both
// benchmarks. A failed write throws, which keeps it from being timed as a quick one.
void write_lines(std::int64_t lines) {
    std::string error;
    if (!tools::write_sample({lines, 1996, 1}, error)) {
        throw std::runtime_error(error);
    }
}

void BM_Sample(benchmark::State& state) {
    for (auto _ : state) {
        // Made inside the loop so that each pass writes into an empty directory; making and
        // removing it is timed along with the write.
        ScratchDir dir;
        write_lines(state.range(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sample)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Check(benchmark::State& state) {
    ScratchDir dir;
    // Written once before the loop, so the figure holds the check alone.
    write_lines(state.range(0));
    for (auto _ : state) {
        const auto findings = tools::check_data_dir().problems;
        if (!findings.empty()) {
            state.SkipWithError(findings.front().c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Check)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
