/*
 * Rebuilds a job book, either the key files of the current directory or the one in a PostgreSQL
 * database, and puts the result into words for a RebuildReport. Both ways refuse early with a
 * reason, and close what they opened before they make the final report. For key files the state
 * found in the directory decides between packing and recovery.
 */
#include "tools/rebuild.h"

#include <cstdio>

#include "base/status.h"
#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "data/pg_store.h"
#include "data/rebuild.h"
#include "keyfile/file_manager.h"
#include "tools/command_support.h"

namespace tools {

using base::Status;

namespace {

std::string with_commas(std::int64_t n) {
    // Commas go in from the right, so the places still to come do not shift: for 1234567, i is 4
    // and then 1, giving 1234,567 and then 1,234,567. n must not be negative, since a sign would
    // be counted as a digit.
    std::string digits = std::to_string(n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

std::string summary(const data::RebuildResult& r, bool recovery) {
    std::string s = std::string(recovery ? "recovered" : "rebuilt") + ": " + with_commas(r.lines) +
                    " live lines, " + with_commas(r.jobs) + " jobs, " + with_commas(r.freed_records) +
                    " removed free records, " + with_commas(r.history_months) + " history months\n";
    s += "the old Jobs.KTB is kept in " + r.backup_name + "\n";
    if (r.deleted_lines > 0)
        s += with_commas(r.deleted_lines) + " lines of a job whose delete was cut off were left out\n";
    if (const std::string damaged = data::damaged_records_text(r); !damaged.empty()) {
        s += damaged + ": record";
        for (const std::uint32_t n : r.damaged_records) s += " " + std::to_string(n);
        s += "\n";
    }
    return s;
}

}  // namespace

RebuildReport rebuild_data_dir(std::ostream& progress, bool show_progress) {
    // Nothing has been started up to the index manager below, so these early returns have nothing
    // to end.
    if (const std::string problem = job_files_problem(FileUse::kRebuild); !problem.empty()) {
        return {false, "the job files cannot be rebuilt: " + problem + "\n"};
    }
    const data::DataDirState state = data::inspect_data_dir();
    if (state.jobs_unreadable) {
        return {false, "Jobs.KTB is damaged beyond what the rebuild reads: it is not a file of job lines\n"};
    }
    // Either sign alone is enough for a recovery. The state is read before the rebuild changes the
    // files, and the choice sets both the mode and the first word of the summary.
    const bool recovery = data::ended_uncleanly(state) || data::first_damaged(state) != nullptr;
    if (const Status rc = keyfile::start_index_manager(3, 2); rc != Status::kOk) {
        return {false, "the index manager could not be started (error " + base::to_string(rc) + ")\n"};
    }
    data::RebuildProgress shown;
    // Without a terminal shown.percent stays an empty function.
    if (show_progress) {
        shown.percent = [&progress](data::RebuildPhase phase, int percent) {
            char line[32];
            // The fixed widths make each line as long as the one it overwrites. The newline at 100
            // percent leaves the finished phase standing, and the next one starts below it.
            std::snprintf(line, sizeof line, "\r%-8s %3d%%",
                          phase == data::RebuildPhase::kPacking ? "Packing" : "Indexing", percent);
            progress << line << (percent >= 100 ? "\n" : "") << std::flush;
        };
    }
    const data::RebuildResult r = data::rebuild_job_files(
        {.mode = recovery ? data::RebuildMode::kRecover : data::RebuildMode::kPack, .progress = shown});
    // Started above, so the end succeeds.
    base::ignore_status(keyfile::end_index_manager());
    if (r.status != Status::kOk) return {false, data::rebuild_failure_text(r) + "\n"};
    return {true, summary(r, recovery)};
}

RebuildReport rebuild_database(const std::string& database) {
    const data::PgOpenResult opened = data::open_pg_store(database);
    if (!opened.ok) return {false, opened.message};
    std::string others;
    // The rebuild goes on only when the job book is held alone; others is filled for the text of
    // the refusal.
    if (const Status held = data::hold_job_book_alone(others); held != Status::kOk) {
        data::close_pg_store();
        return {false, data::job_book_alone_refusal("rebuild", held, others)};
    }
    const std::string why = data::rebuild_pg_store();
    std::int32_t jobs = 0;
    std::int32_t lines = 0;
    const Status counted = data::count_jobs_and_lines(jobs, lines);
    // Copied before the store is closed, so that it tells of the counting.
    const std::string counting = data::pg_store_message();
    data::close_pg_store();
    if (!why.empty() || counted != Status::kOk) {
        // The reason of the rebuild comes first; the message of the count is used only when the
        // rebuild gave none.
        return {false, "the history could not be made again: " + (why.empty() ? counting : why)};
    }
    return {true, "the database: the history made again from " + std::to_string(lines) + " lines of " +
                      std::to_string(jobs) + " jobs\n"};
}

}  // namespace tools
