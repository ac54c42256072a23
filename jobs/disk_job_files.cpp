#include "jobs/disk_job_files.h"

#include <initializer_list>

#include "shell/desktop.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "shell/program_state.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "jobs/job_screens.h"
#include "jobs/messages.h"

namespace jobs {

namespace {

int jobs_dat() { return core::FileHandle[0][0]; }
int job_ndx() { return core::FileHandle[0][1]; }

std::string ndx_key(const std::string& code) { return core::padded_text(code, core::job_ndx_key_size); }

// Flushes the job data file and then the given indexes (numbers of the job
// file set), in that order; the first failure is reported, and the rest are
// still flushed.
void flush_job_files(std::initializer_list<int> indexes) {
    constexpr int kDuplicate = -1;
    int failed = ndx::FLUSHDAT(jobs_dat(), kDuplicate);
    for (int i : indexes) {
        const int status = ndx::FLUSHNDX(core::FileHandle[0][i], kDuplicate);
        if (failed == 0) failed = status;
    }
    if (failed != 0) report_file_error(failed, "JobEdit");
}

}  // namespace

JobFiles disk_job_files(std::int64_t* requests) {
    auto counted = [requests](int n = 1) {
        if (requests) *requests += n;
    };
    auto step = [counted](core::LineStep s) {
        return [counted, s](core::JobRecord& r) {
            counted();
            std::string key;
            return core::step_line(s, key, r);
        };
    };
    JobFiles f;
    f.get_first = step(core::LineStep::first);
    f.get_last = step(core::LineStep::last);
    f.get_next = step(core::LineStep::next);
    f.get_prev = step(core::LineStep::prev);
    f.get_ge = [counted](const std::string& key, core::JobRecord& r) {
        counted();
        std::string k = key;
        return core::step_line(core::LineStep::ge, k, r);
    };
    f.get_eq = [counted](const std::string& key, core::JobRecord& r) {
        counted();
        return core::read_line(key, r);
    };
    f.last_key = [counted](std::string& key) {
        counted();
        std::int32_t record = 0;
        return ndx::LASTKEY(job_ndx(), key, record);
    };
    f.find_key = [counted](const std::string& key) {
        counted();
        std::int32_t record = 0;
        return ndx::FINDKEY(job_ndx(), ndx_key(key), record);
    };
    f.next_key = [counted](const std::string& key, std::string& next) {
        counted(2);
        std::int32_t record = 0;
        const int found = ndx::FINDKEY(job_ndx(), ndx_key(key), record);
        if (found != 0) return found;
        return ndx::NEXTKEY(job_ndx(), next, record);
    };
    f.line_count = [] {
        std::int32_t jobs = 0, lines = 0;
        return core::count_jobs_and_lines(jobs, lines) == 0 ? lines : 0;
    };
    f.job_count = [] {
        std::int32_t jobs = 0, lines = 0;
        return core::count_jobs_and_lines(jobs, lines) == 0 ? jobs : 0;
    };
    f.add_line = [counted](const core::JobRecord& r) {
        counted();
        return core::add_line(r);
    };
    // The change and the rewrite work on the data file's current record:
    // the line is read once more so that it is the current one.
    f.change_line = [counted](const core::JobRecord& old, const core::JobRecord& now) {
        counted(2);
        core::JobRecord current;
        const int read = core::read_line(now.code, current);
        return read != 0 ? read : core::change_line(old, now);
    };
    f.delete_job = [counted](const std::string& number) {
        counted();
        return core::delete_job(number);
    };
    f.update_record = [counted](const core::JobRecord& r) {
        counted(2);
        core::JobRecord current;
        const int read = core::read_line(r.code, current);
        return read != 0 ? read : ndx::UPDREC(jobs_dat(), core::encode_job(r));
    };
    f.status_lines = [] {
        core::refresh_record_counts();
        shell::paint_status_lines();
    };
    return f;
}

void run_general_information() {
    JobFiles files = disk_job_files();
    job_general_information(files);
    flush_job_files({1, 3, 2});  // JobNdx.KTB, JobDate.KTB, JobNos.KTB
}

void run_costs_estimates() {
    JobFiles files = disk_job_files();
    job_costs_estimates(files);
    flush_job_files({});
}

std::vector<shell::Command> menu_commands() {
    return {
        {2, 1, run_general_information, nullptr},
        {2, 2, run_costs_estimates, nullptr},
    };
}

}  // namespace jobs
