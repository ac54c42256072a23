// The job book on PostgreSQL against the key files, on the same sample in
// one run: lwtool sample writes the lines (100,000, or the number given),
// lwtool migrate copies them into a database of a private server started
// here (durable: every commit reaches the disk), and then
//   each report  Job Status (every status, every fiscal year of the sample),
//                Work On-hand/Completed and the WIP schedule of the last
//                fiscal year, Daily Bid Activity and the Monthly Bid Sheet,
//                and the export of the lines, each to a file, five times on
//                each store, interleaved; goal: the database's median within
//                2 times the key files'
//   the job list the first page of General Information, PgDn from a page in
//                the middle, Find (F10) of a job number, 51 times each on the
//                database; goal: the median within 5 ms
//   a save       the change of one line as General Information makes it (the
//                line read again, changed, committed), 201 times; goal: the
//                median within 2 ms
// The statements each work sends are printed beside it. A missed goal is
// named and the exit status is 1.
//   build/bench/pg_store_bench [LINES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/job_store.h"
#include "data/pg_store.h"
#include "jobs/disk_job_files.h"
#include "jobs/find_job.h"
#include "jobs/list_browser.h"
#include "report_sample.h"
#include "reporting/bid_sheet_report.h"
#include "reporting/daily_activity_report.h"
#include "reporting/history_reports.h"
#include "reporting/job_export.h"
#include "reporting/job_status_report.h"
#include "reporting/wip_schedule.h"
#include "reporting/work_report.h"
#include "scratch_dir.h"
#include "support/pg_server.h"
#include "tools/migrate.h"
#include "ui/platform/colour.h"
#include "ui/platform/headless.h"
#include "ui/platform/keys.h"
#include "ui/platform/shared_state.h"

namespace {

using bench_support::seconds_since;
using Clock = std::chrono::steady_clock;
namespace hl = platform::headless;

constexpr int kFirstYear = 1991;
constexpr int kLastYear = 1996;
constexpr int kReportRuns = 5;
constexpr int kListRuns = 51;
constexpr int kSaves = 201;
constexpr double kReportGoal = 2.0;  // times the key files
constexpr double kListGoalMs = 5.0;
constexpr double kSaveGoalMs = 2.0;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timed_ms(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return seconds_since(start) * 1000;
}

void must(const reporting::ReportOutcome& out) {
    if (!out.ok) throw std::runtime_error(out.message);
}

struct Report {
    const char* name;
    std::function<void()> run;
    std::vector<double> key_files_ms{}, database_ms{};
    std::int64_t statements = 0;
};

std::vector<Report> reports() {
    const reporting::ReportSetting printed{.device_name = "REPORT.TXT", .today = {8, 15, kLastYear}};
    const reporting::WorkReportOptions work{.type = reporting::WorkReportType::kCombined,
                                            .fiscal_year = kLastYear};
    std::vector<Report> out;
    out.push_back({"Job Status", [=] {
                       for (int year = kFirstYear; year <= kLastYear; ++year)
                           must(reporting::write_job_status_report(
                               printed, {.tagged = {true, true, true, true, true}, .fiscal_year = year}));
                   }});
    out.push_back({"Work On-hand/Completed", [=] { must(reporting::write_work_report(printed, work)); }});
    out.push_back({"WIP schedule", [=] {
                       must(reporting::write_wip_schedule(printed, {.work = work, .as_of = printed.today}));
                   }});
    out.push_back({"Daily Bid Activity", [=] {
                       must(reporting::write_daily_activity_report(
                           printed, reporting::proposed_carry_over_period(printed.today)));
                   }});
    out.push_back({"Monthly Bid Sheet", [=] {
                       for (int year = kFirstYear; year <= kLastYear; ++year)
                           must(reporting::write_bid_sheet_report(printed, {.fiscal_year = year}));
                   }});
    out.push_back({"Export jobs", [] { must(reporting::export_job_lines("JOBS.CSV")); }});
    return out;
}

struct ListAction {
    const char* name;
    // The screen before the action, not timed.
    std::function<jobs::ListState(jobs::JobFiles&)> before;
    std::function<void(jobs::JobFiles&, jobs::ListState&)> run;
    std::vector<double> ms{};
    std::int64_t statements = 0;
};

// Each action as the screen takes it, the page drawn; PgDn from a page in
// the middle of the book with the highlight on row 12.
std::vector<ListAction> list_actions() {
    const auto nothing_shown = [](jobs::JobFiles&) { return jobs::ListState{}; };
    std::vector<ListAction> out;
    out.push_back({"open the job list", nothing_shown,
                   [](jobs::JobFiles& files, jobs::ListState& state) { jobs::draw_list(files, state); }});
    out.push_back({"PgDn",
                   [](jobs::JobFiles& files) {
                       jobs::ListState state{.key = "W94", .row = 12};
                       jobs::draw_list(files, state);
                       hl::push_key(platform::kPgDn);
                       hl::push_key(platform::kEsc);
                       return state;
                   },
                   [](jobs::JobFiles& files, jobs::ListState& state) {
                       static_cast<void>(jobs::list_browser(files, state));
                   }});
    out.push_back({"Find (F10) W95", nothing_shown, [](jobs::JobFiles& files, jobs::ListState& state) {
                       hl::push_keys("W95");
                       hl::push_key(platform::kEnter);
                       jobs::find_job(files, state, widgets::Sound::kTick);
                       jobs::draw_list(files, state);
                   }});
    return out;
}

// The line a save changes: its description toggled between two texts.
data::JobRecord changed(const data::JobRecord& line, int n) {
    data::JobRecord out = line;
    out.description = data::padded_text(
        n % 2 ? "Changed by the save benchmark" : "Saved again by the benchmark", data::kDescriptionSize);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t lines = argc > 1 ? std::stoll(argv[1]) : 100000;
    test_support::PgServer server({.durable = true});
    if (!server.running()) {
        std::fprintf(stderr, "no PostgreSQL server to measure: %s\n", server.not_running_reason().c_str());
        return 1;
    }
    const std::string database = server.new_database();
    bench_support::ScratchDir dir;
    bench_support::write_sample_files(lines, kLastYear);
    std::ostringstream said;
    if (tools::run_migrate_command({dir.path.string(), "--to", database}, said, said) != 0) {
        std::fprintf(stderr, "the sample was not copied to the database: %s\n", said.str().c_str());
        return 1;
    }
    const bench_support::OpenJobFiles files;
    if (const data::PgOpenResult opened = data::open_pg_store(database); !opened.ok) {
        std::fprintf(stderr, "%s\n", opened.message.c_str());
        return 1;
    }
    const data::JobStore& key_files = data::keyfile_store();
    const data::JobStore& pg = data::pg_store();
    bool missed = false;

    std::vector<Report> works = reports();
    for (int r = 0; r < kReportRuns; ++r) {
        for (Report& w : works) {
            data::install_job_store(key_files);
            w.key_files_ms.push_back(timed_ms(w.run));
            data::install_job_store(pg);
            const std::int64_t before = data::pg_store_statements();
            w.database_ms.push_back(timed_ms(w.run));
            w.statements = data::pg_store_statements() - before;
        }
    }
    std::printf(
        "%lld lines, medians (ms); goals: reports at most %.0f times the key files, the job list "
        "within %.0f ms, a save within %.0f ms\n",
        static_cast<long long>(lines), kReportGoal, kListGoalMs, kSaveGoalMs);
    std::printf("%-26s %10s %10s %8s %11s\n", "report", "key files", "database", "ratio", "statements");
    for (const Report& w : works) {
        const double ratio = median(w.database_ms) / median(w.key_files_ms);
        const bool met = ratio <= kReportGoal;
        missed = missed || !met;
        std::printf("%-26s %10.1f %10.1f %8.2f %11lld%s\n", w.name, median(w.key_files_ms),
                    median(w.database_ms), ratio, static_cast<long long>(w.statements),
                    met ? "" : "   MISSED");
    }

    data::install_job_store(pg);
    hl::reset();
    platform::fill_colour_table(platform::colour_table);
    jobs::JobFiles screen_files = jobs::disk_job_files();
    std::vector<ListAction> actions = list_actions();
    for (int r = 0; r < kListRuns; ++r) {
        for (ListAction& a : actions) {
            jobs::ListState state = a.before(screen_files);
            const std::int64_t before = data::pg_store_statements();
            a.ms.push_back(timed_ms([&] { a.run(screen_files, state); }));
            a.statements = data::pg_store_statements() - before;
        }
    }
    std::printf("%-26s %10s %10s %8s %11s\n", "job list", "", "database", "goal", "statements");
    for (const ListAction& a : actions) {
        const bool met = median(a.ms) <= kListGoalMs;
        missed = missed || !met;
        std::printf("%-26s %10s %10.2f %8.1f %11lld%s\n", a.name, "", median(a.ms), kListGoalMs,
                    static_cast<long long>(a.statements), met ? "" : "   MISSED");
    }

    data::JobRecord line;
    if (data::read_line("W950010", line) != base::Status::kOk) throw std::runtime_error("no line W950010");
    std::vector<double> saves;
    const std::int64_t before = data::pg_store_statements();
    for (int i = 0; i < kSaves; ++i) {
        const data::JobRecord now = changed(line, i);
        saves.push_back(timed_ms([&] {
            if (screen_files.change_line(line, now) != base::Status::kOk)
                throw std::runtime_error("change_line");
        }));
        line = now;
    }
    const bool saved_in_time = median(saves) <= kSaveGoalMs;
    missed = missed || !saved_in_time;
    std::printf("%-26s %10s %10.2f %8.1f %11lld%s\n", "save (change of a line)", "", median(saves),
                kSaveGoalMs, static_cast<long long>((data::pg_store_statements() - before) / kSaves),
                saved_in_time ? "" : "   MISSED");
    data::close_pg_store();
    return missed ? 1 : 0;
}
