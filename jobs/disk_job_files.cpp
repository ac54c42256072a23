#include "jobs/disk_job_files.h"

#include "data/job_files.h"
#include "data/job_store.h"
#include "jobs/job_screens.h"
#include "jobs/messages.h"
#include "shell/desktop.h"
#include "shell/program_state.h"

namespace jobs {

namespace {

// A save is durable before the screen shows it: every file the change
// wrote is flushed. A failed flush is reported as the save's failure (the
// change is written through, but its headers may not be on disk).
base::Status durable(base::Status saved) {
    const base::Status flushed = data::flush_job_files();
    return saved != kStatusOk ? saved : flushed;
}

// Leaving a screen flushes whatever is still unflushed (nothing, after
// durable saves); a failure is reported.
void flush_on_leaving() {
    if (const base::Status failed = data::flush_job_files(); failed != kStatusOk) {
        report_file_error(failed, "JobEdit");
    }
}

}  // namespace

JobFiles disk_job_files(std::int64_t* requests) {
    auto counted = [requests](int n = 1) {
        if (requests) *requests += n;
    };
    auto step = [counted](data::LineStep s) {
        return [counted, s](data::JobRecord& r) {
            counted();
            std::string key;
            return data::step_line(s, key, r);
        };
    };
    JobFiles f;
    f.get_first = step(data::LineStep::kFirst);
    f.get_last = step(data::LineStep::kLast);
    f.get_next = step(data::LineStep::kNext);
    f.get_prev = step(data::LineStep::kPrevious);
    f.get_ge = [counted](const std::string& key, data::JobRecord& r) {
        counted();
        std::string k = key;
        return data::step_line(data::LineStep::kAtOrAfter, k, r);
    };
    f.get_eq = [counted](const std::string& key, data::JobRecord& r) {
        counted();
        return data::read_line(key, r);
    };
    f.last_key = [counted](std::string& key) {
        counted();
        return data::find_line_key(data::KeyLookup::kLast, "", key);
    };
    f.find_key = [counted](const std::string& key) {
        counted();
        std::string found;
        return data::find_line_key(data::KeyLookup::kEqual, key, found);
    };
    f.next_key = [counted](const std::string& key, std::string& next) {
        counted(2);
        return data::find_line_key(data::KeyLookup::kNext, key, next);
    };
    f.line_count = [] {
        std::int32_t jobs = 0, lines = 0;
        return data::count_jobs_and_lines(jobs, lines) == kStatusOk ? lines : 0;
    };
    f.job_count = [] {
        std::int32_t jobs = 0, lines = 0;
        return data::count_jobs_and_lines(jobs, lines) == kStatusOk ? jobs : 0;
    };
    f.add_line = [counted](const data::JobRecord& r) {
        counted();
        return durable(data::add_line(r));
    };
    // The change and the rewrite work on the data file's current record:
    // the line is read once more so that it is the current one. A line (or
    // job) read before and no longer found was removed by another session.
    auto gone_elsewhere = [](base::Status s) {
        return s == kStatusNotFound ? base::Status::kChangedElsewhere : s;
    };
    f.change_line = [counted, gone_elsewhere](const data::JobRecord& old, const data::JobRecord& now) {
        counted(2);
        data::JobRecord current;
        const base::Status read = data::read_line(now.code, current);
        return read != kStatusOk ? gone_elsewhere(read) : durable(data::change_line(old, now));
    };
    f.delete_job = [counted, gone_elsewhere](const std::string& number) {
        counted();
        return gone_elsewhere(durable(data::delete_job(number)));
    };
    f.update_record = [counted, gone_elsewhere](const data::JobRecord& old, const data::JobRecord& now) {
        counted(2);
        data::JobRecord current;
        const base::Status read = data::read_line(now.code, current);
        return read != kStatusOk ? gone_elsewhere(read) : durable(data::update_line_as_read(old, now));
    };
    f.lock_job = [](const std::string& number, std::string& holder) {
        return data::lock_job_for_edit(number, holder);
    };
    f.unlock_job = [](const std::string& number) { data::unlock_job(number); };
    f.status_lines = [] {
        data::refresh_record_counts();
        shell::paint_status_lines();
    };
    f.saved_elsewhere = [seen = data::others_saves()]() mutable {
        const std::uint64_t saves = data::others_saves();
        const bool saved = saves != seen;
        seen = saves;
        return saved;
    };
    return f;
}

void run_general_information() {
    JobFiles files = disk_job_files();
    job_general_information(files);
    flush_on_leaving();
}

void run_costs_estimates() {
    JobFiles files = disk_job_files();
    job_costs_estimates(files);
    flush_on_leaving();
}

std::vector<shell::Command> menu_commands() {
    return {
        {2, 1, run_general_information, nullptr},
        {2, 2, run_costs_estimates, nullptr},
    };
}

}  // namespace jobs
