// The Job Status report as a PDF against the same report as a disk file, on
// the same open files: lwtool sample writes 100,000 lines (six fiscal years,
// 1991 to 1996) into a fresh directory, then the report with every status
// tagged is written for each of the six years, once to a text file and once
// to a PDF file (the PDF module loaded from beside the build's programs).
// The goal: the PDFs within three times the text files' time; the benchmark
// reports an error when they are not.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "os/program_path.h"
#include "report_sample.h"
#include "reporting/job_status_report.h"
#include "scratch_dir.h"

namespace {

using bench_support::SampleJobFiles;
using bench_support::ScratchDir;
using bench_support::seconds_since;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFirstYear = 1991;
constexpr int kLastYear = 1996;
constexpr double kGoal = 3.0;
constexpr std::size_t kMessageSize = 160;

// The six years' reports in one form; the bytes written.
std::uintmax_t write_reports(const std::string& file, reporting::ReportForm form) {
    const reporting::ReportSetting setting{.device_name = file, .today = {8, 15, kLastYear}, .form = form};
    std::uintmax_t bytes = 0;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        const reporting::ReportOutcome out = reporting::write_job_status_report(
            setting, {.tagged = {true, true, true, true, true}, .fiscal_year = year});
        if (!out.ok) throw std::runtime_error(out.message);
        bytes += fs::file_size(file);
    }
    return bytes;
}

void BM_JobStatusPdfAgainstText(benchmark::State& state) {
    os::set_program_path(
        (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "ledgerwick").string());
    ScratchDir dir;
    const SampleJobFiles files(state.range(0), kLastYear);
    double text_s = 0;
    double pdf_s = 0;
    std::uintmax_t text_bytes = 0;
    std::uintmax_t pdf_bytes = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        text_bytes = write_reports("REPORT.TXT", reporting::ReportForm::kPrinted);
        text_s += seconds_since(start);
        start = Clock::now();
        pdf_bytes = write_reports("REPORT.PDF", reporting::ReportForm::kPdf);
        pdf_s += seconds_since(start);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["text_ms"] = text_s / n * 1000;
    state.counters["pdf_ms"] = pdf_s / n * 1000;
    state.counters["pdf_per_text"] = pdf_s / text_s;
    state.counters["text_bytes"] = static_cast<double>(text_bytes);
    state.counters["pdf_bytes"] = static_cast<double>(pdf_bytes);
    if (pdf_s > kGoal * text_s) {
        std::array<char, kMessageSize> message{};
        std::snprintf(message.data(), message.size(),
                      "the PDFs took %.0f ms, %.2f times the text files' %.0f ms (goal: %.0f times)",
                      pdf_s / n * 1000, pdf_s / text_s, text_s / n * 1000, kGoal);
        state.SkipWithError(message.data());
    }
}
BENCHMARK(BM_JobStatusPdfAgainstText)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
