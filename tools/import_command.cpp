/*
 * Brings job lines from a CSV file into a data directory. The CSV is read whole, the directory's
 * state inspected and a plan made, and the job files are written only after the plan has passed;
 * before that, a failure at any step leaves them as they were. Planning opens the files read-only
 * and lets them go again, then write_here starts the index manager anew for the write.
 */
#include "tools/import_command.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "data/job_import.h"
#include "keyfile/file_manager.h"
#include "os/file_services.h"
#include "tools/command_support.h"
#include "tools/quoted_text.h"

namespace tools {

namespace {

// These are the command's exit statuses, so their values are part of its interface.
constexpr int kAllIn = 0;
constexpr int kSomeRefused = 1;
constexpr int kNothingWritten = 2;

// A single file is enough, so a directory with only some of them goes on to be opened by plan_here
// and is not planned as an empty one.
bool any_job_file() {
    for (const data::FileSpec& f : data::kJobFileSpecs) {
        if (os::file_exists(f.name)) return true;
    }
    return false;
}

// The plan over the job files of the current directory, opened read-only
// for it; false with the reason on err when they cannot be opened.
bool plan_here(const std::string& csv, const std::string& dir, data::ImportPlan& plan, std::ostream& err) {
    if (!any_job_file()) {
        plan = data::plan_job_import(csv, {.no_job_files = true});
        return true;
    }
    const OpenFiles files;
    if (!files.ok) {
        complain(err, dir + ": the job files cannot be opened: " + files.problem);
        return false;
    }
    plan = data::plan_job_import(csv);
    return true;
}

data::ImportWrite write_here(const std::vector<data::JobRecord>& lines) {
    // When the manager does not start, no file has been touched yet, hence files_usable is true.
    if (const base::Status rc = keyfile::start_index_manager(3, 2); rc != base::Status::kOk)
        return {.status = rc, .failed_file = "the index manager", .files_usable = true, .database_message = {}};
    const data::ImportWrite w = data::write_job_import(lines);
    // Started above, so the end succeeds.
    base::ignore_status(keyfile::end_index_manager());
    return w;
}

}  // namespace

int run_import_command(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    try {
        // A copy, because take_flag removes what it finds. With both flags gone exactly three
        // arguments must be left, wherever the flags stood.
        std::vector<std::string> args = given;
        const bool check_only = take_flag(args, "--check");
        const bool skip_bad = take_flag(args, "--skip-bad");
        if (args.size() != 3 || args[0] != "jobs") {
            throw Refused{"import needs what to import (jobs), a directory and a CSV file"};
        }
        const std::string& dir = args[1];
        const std::string& file = args[2];
        std::error_code not_dir;
        std::ifstream in;
        // A directory is ruled out first because opening one as a stream can succeed on some
        // systems. The stream then stays closed and is caught below by is_open.
        if (!std::filesystem::is_directory(file, not_dir)) in.open(file, std::ios::binary);
        const std::string csv = in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
        if (!in.is_open() || in.bad()) {
            complain(err, file + ": cannot be read");
            return kNothingWritten;
        }
        enter_data_dir(dir);
        const data::DataDirState state = data::inspect_data_dir();
        if (data::ended_uncleanly(state) || data::first_damaged(state) != nullptr || state.jobs_unreadable) {
            complain(err, "the job files of " + dir +
                              " are not in order (the last run did not end cleanly, or a file is damaged): run "
                              "lwtool rebuild first");
            return kNothingWritten;
        }
        data::ImportPlan plan;
        if (!plan_here(csv, dir, plan, err)) return kNothingWritten;
        for (const data::ImportRefusal& r : plan.refusals)
            err << terminal_text(file + ": " + data::refusal_text(r)) << "\n";
        const bool refused = plan.refused_rows > 0;
        // With 2 of 10 rows refused this gives 2, or 1 under --skip-bad; with none refused 0. A
        // plan that failed as a whole gives 2 whatever the flags.
        const int status = !plan.failure.empty() || (refused && !skip_bad) ? kNothingWritten
                           : refused                                       ? kSomeRefused
                                                                           : kAllIn;
        if (check_only || status == kNothingWritten || plan.lines.empty()) {
            const data::ImportOutcome outcome = check_only && plan.failure.empty()
                                                    ? data::ImportOutcome::kChecked
                                                    : data::ImportOutcome::kNothingWritten;
            (plan.failure.empty() ? out : err) << terminal_text(file + ": " + data::import_summary(plan, outcome))
                                               << "\n";
            // When every row was refused there is nothing to put in, so the status is 2 even under
            // --skip-bad, where status alone would say 1. A plan with no lines and no refusals
            // keeps its 0.
            return plan.lines.empty() && refused ? kNothingWritten : status;
        }
        if (const data::ImportWrite w = write_here(plan.lines); w.status != base::Status::kOk) {
            complain(err, data::import_failure_text(w));
            return kNothingWritten;
        }
        out << terminal_text(file + ": " + data::import_summary(plan, data::ImportOutcome::kWritten)) << "\n";
        return status;
    } catch (const Refused& r) {
        complain(err, r.reason);
        return kNothingWritten;
    }
}

}  // namespace tools
