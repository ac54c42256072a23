// Every report and the job export against the floor walk it is built on and
// against SQLite doing the same work, in one run on the same sample:
// lwtool sample writes the lines (100,000, or the number given), they are
// loaded into one SQLite table (bench/sqlite_reports.h) and each work is
// run five times, the works interleaved, medians compared:
//   Job Status   every status, every fiscal year of the sample, to a file;
//                floor: one ordered walk of JobDate.KTB reading each line;
//                SQLite: kJobStatusSql for each fiscal year, to a file
//   Work         the combined On-hand/Completed report of the last fiscal
//                year, printed form, to a file; floor: one walk of
//                JobNdx.KTB reading each line; SQLite: kWorkSql, to a file
//   WIP          the combined WIP schedule of that year, printed form;
//                floor: the JobNdx.KTB walk; SQLite: kWipSql, to a file
//   Export       lwtool export jobs's CSV; floor: the JobNdx.KTB walk;
//                SQLite: the sqlite3 program's -csv output of the table
// and the start-up: lwtool --version against sqlite3 -version, 41 runs each.
//   build/bench/report_sqlite_bench [LINES]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/job_file_handles.h"
#include "report_sample.h"
#include "reporting/history_reports.h"
#include "reporting/job_export.h"
#include "reporting/job_status_report.h"
#include "reporting/wip_schedule.h"
#include "reporting/work_report.h"
#include "scratch_dir.h"
#include "sqlite_reports.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench_support::seconds_since;
using Clock = std::chrono::steady_clock;

constexpr int kLastYear = 1996;
constexpr int kRuns = 5;
constexpr int kStartRuns = 41;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timed(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return seconds_since(start) * 1000;
}

void must(const reporting::ReportOutcome& out) {
    if (!out.ok) throw std::runtime_error(out.message);
}

// Runs a program with its output to a file (or /dev/null); false when it fails.
bool run(const std::vector<std::string>& args, const std::string& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The calendar years of the dated jobs, first and last.
std::pair<int, int> dated_years() {
    const int dates = data::job_file_numbers.job_dates;
    std::string key = "1";
    std::string record(data::kJobRecordSize, ' ');
    std::int32_t number = 0;
    if (keyfile::find_at_or_after(dates, data::job_file_numbers.jobs, key, record) != base::Status::kOk)
        throw std::runtime_error("no dated job");
    const int first = std::stoi(key.substr(0, 4));
    if (keyfile::last_key(dates, key, number) != base::Status::kOk) throw std::runtime_error("no last key");
    return {first, std::stoi(key.substr(0, 4))};
}

struct Work {
    const char* name;
    std::function<void()> report;
    std::function<void()> floor;
    std::function<void()> sqlite;
    std::vector<double> report_ms{}, floor_ms{}, sqlite_ms{};
};

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t lines = argc > 1 ? std::stoll(argv[1]) : 100000;
    const std::string lwtool = (fs::canonical("/proc/self/exe").parent_path() / "../app/lwtool").string();
    bench_support::ScratchDir dir;
    const bench_support::SampleJobFiles files(lines, kLastYear);
    bench_support::SqliteJobs db((dir.path / "jobs.db").string());
    const auto [first_year, last_year] = dated_years();
    const int first_month = data::program_config.first_month;
    const reporting::ReportSetting printed{.device_name = "REPORT.TXT", .today = {8, 15, kLastYear}};
    const reporting::WorkReportOptions work{.type = reporting::WorkReportType::kCombined,
                                            .fiscal_year = kLastYear};
    const int work_year = reporting::calendar_year_in(kLastYear, first_month);
    const auto walk_codes = [] { bench_support::walk_job_index(data::job_file_numbers.job_codes); };
    const auto sql_file = [](const std::function<void(std::FILE*)>& write) {
        std::FILE* out = std::fopen("SQL.TXT", "wb");
        write(out);
        if (std::fclose(out) != 0) throw std::runtime_error("SQL.TXT");
    };
    std::vector<Work> works;
    works.push_back({"Job Status",
                     [&] {
                         for (int year = first_year; year <= last_year + 1; ++year)
                             must(reporting::write_job_status_report(
                                 printed, {.tagged = {true, true, true, true, true}, .fiscal_year = year}));
                     },
                     [] { bench_support::walk_job_index(data::job_file_numbers.job_dates); },
                     [&] {
                         sql_file([&](std::FILE* out) {
                             for (int year = first_year; year <= last_year + 1; ++year) {
                                 bench_support::StatusFigures figures;
                                 bench_support::sql_job_status(db, first_month,
                                                               reporting::calendar_year_in(year, first_month),
                                                               out, figures);
                             }
                         });
                     }});
    works.push_back({"Work On-hand/Completed", [&] { must(reporting::write_work_report(printed, work)); },
                     walk_codes,
                     [&] {
                         sql_file([&](std::FILE* out) {
                             bench_support::WorkFigures figures;
                             bench_support::sql_work(db, first_month, work_year, out, figures);
                         });
                     }});
    works.push_back(
        {"WIP schedule",
         [&] {
             must(reporting::write_wip_schedule(printed, {.work = work, .as_of = {8, 15, kLastYear}}));
         },
         walk_codes,
         [&] {
             sql_file([&](std::FILE* out) {
                 bench_support::WipFigures figures;
                 bench_support::sql_wip(db, first_month, work_year, out, figures);
             });
         }});
    const std::string db_path = (dir.path / "jobs.db").string();
    works.push_back({"Export jobs", [] { must(reporting::export_job_lines("JOBS.CSV")); }, walk_codes,
                     [&] {
                         if (!run({"sqlite3", "-csv", db_path, "SELECT * FROM lines"}, "SQL.CSV"))
                             throw std::runtime_error("sqlite3 -csv");
                     }});
    for (int r = 0; r < kRuns; ++r) {
        for (Work& w : works) {
            w.report_ms.push_back(timed(w.report));
            w.floor_ms.push_back(timed(w.floor));
            w.sqlite_ms.push_back(timed(w.sqlite));
        }
    }
    std::printf(
        "%lld lines, medians of %d runs (ms); goals: report / floor at most 2 (the export 0.5 of "
        "sqlite3 -csv), report / SQLite under 1\n",
        static_cast<long long>(lines), kRuns);
    std::printf("%-24s %10s %10s %10s %14s %15s\n", "work", "report", "floor", "SQLite", "report/floor",
                "report/SQLite");
    for (const Work& w : works) {
        const double report = median(w.report_ms), floor = median(w.floor_ms), sqlite = median(w.sqlite_ms);
        std::printf("%-24s %10.1f %10.1f %10.1f %14.2f %15.2f\n", w.name, report, floor, sqlite,
                    report / floor, report / sqlite);
    }
    std::vector<double> ours, theirs;
    for (int r = 0; r < kStartRuns; ++r) {
        ours.push_back(timed([&] { run({lwtool, "--version"}, "/dev/null"); }));
        theirs.push_back(timed([] { run({"sqlite3", "-version"}, "/dev/null"); }));
    }
    std::printf("%-24s %10.2f %10s %10.2f %14s %15.2f\n", "start-up (--version)", median(ours), "-",
                median(theirs), "-", median(ours) / median(theirs));
    return 0;
}
