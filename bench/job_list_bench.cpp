// The job list on a large file: index requests and time of opening the
// screen, PgDn, PgUp and Find, on sample files of growing size. The requests
// must not grow with the file: no action walks over the whole file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "data/config.h"
#include "data/job_files.h"
#include "jobs/disk_job_files.h"
#include "jobs/find_job.h"
#include "jobs/list_browser.h"
#include "keyfile/file_manager.h"
#include "tools/sample.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

using base::Status;

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;

// One sample directory per size, made once through the record operations
// (as `lwtool sample DIR N` makes it) and kept open.
struct SampleFiles {
    fs::path dir;
    std::int64_t requests = 0;
    jobs::JobFiles files;
};

std::map<std::int64_t, std::unique_ptr<SampleFiles>> made;
int open_size = 0;

void close_open() {
    if (!open_size) return;
    if (data::close_job_files() != Status::kOk || keyfile::end_index_manager() != Status::kOk)
        throw std::runtime_error("sample files not closed");
    open_size = 0;
}

SampleFiles& sample(std::int64_t lines) {
    auto& slot = made[lines];
    if (!slot) {
        close_open();
        slot = std::make_unique<SampleFiles>();
        slot->dir = fs::temp_directory_path() / ("lw-job-list-" + std::to_string(lines));
        fs::remove_all(slot->dir);
        fs::create_directories(slot->dir);
        fs::current_path(slot->dir);
        std::string error;
        if (!tools::write_sample({lines, 1996, 1}, error)) throw std::runtime_error(error);
    }
    if (open_size != lines) {
        close_open();
        fs::current_path(slot->dir);
        if (keyfile::start_index_manager(3, 2) != Status::kOk)
            throw std::runtime_error("index manager not started");
        if (data::open_job_files({.create_missing = false}).status != Status::kOk)
            throw std::runtime_error("sample files not opened");
        open_size = static_cast<int>(lines);
    }
    slot->files = jobs::disk_job_files(&slot->requests);
    hl::reset();
    platform::fill_colour_table(platform::colour_table);
    data::reset_config();
    return *slot;
}

// A page in the middle of the file with the highlight on row 12.
jobs::ListState middle_page(SampleFiles& s) {
    jobs::ListState state;
    state.key = "W94";
    state.row = 12;
    jobs::draw_list(s.files, state);
    return state;
}

void report(benchmark::State& st, SampleFiles& s, std::int64_t before) {
    st.counters["index_requests"] =
        benchmark::Counter(static_cast<double>(s.requests - before), benchmark::Counter::kAvgIterations);
}

void BM_OpenScreen(benchmark::State& st) {
    SampleFiles& s = sample(st.range(0));
    const std::int64_t before = s.requests;
    for (auto _ : st) {
        jobs::ListState state;
        jobs::draw_list(s.files, state);
    }
    report(st, s, before);
}

// One key handled by the browser, without the drawing of the page it starts from.
void browse_key(benchmark::State& st, int key) {
    SampleFiles& s = sample(st.range(0));
    std::int64_t spent = 0;
    for (auto _ : st) {
        st.PauseTiming();
        jobs::ListState state = middle_page(s);
        const std::int64_t start = s.requests;
        hl::push_key(platform::kEsc);
        jobs::list_browser(s.files, state);  // the page alone
        const std::int64_t page = s.requests - start;
        hl::push_key(key);
        hl::push_key(platform::kEsc);
        st.ResumeTiming();
        jobs::list_browser(s.files, state);
        spent += s.requests - start - 2 * page;
    }
    st.counters["index_requests"] =
        benchmark::Counter(static_cast<double>(spent), benchmark::Counter::kAvgIterations);
}

void BM_PageDown(benchmark::State& st) { browse_key(st, platform::kPgDn); }
void BM_PageUp(benchmark::State& st) { browse_key(st, platform::kPgUp); }

void BM_Find(benchmark::State& st) {
    SampleFiles& s = sample(st.range(0));
    const std::int64_t before = s.requests;
    for (auto _ : st) {
        jobs::ListState state;
        hl::push_keys("W95");
        hl::push_key(platform::kEnter);
        jobs::find_job(s.files, state, widgets::Sound::kTick);
        jobs::draw_list(s.files, state);
    }
    report(st, s, before);
}

}  // namespace

BENCHMARK(BM_OpenScreen)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageUp)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Find)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    close_open();
    fs::current_path(fs::temp_directory_path());
    for (const auto& [lines, files] : made) fs::remove_all(files->dir);
    return 0;
}
