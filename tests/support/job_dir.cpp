/*
 * Gives tests short calls to fill, read, check, copy and recover the job files of the current
 * directory. Calls that work on records go through with_open_files, which starts the index
 * manager, opens the files, runs the given function and shuts both down again. Recovery starts the
 * manager itself, because the rebuild takes the place of the ordinary open. Failures reach the
 * test as a marked result, a text or an exception, depending on the call.
 */
#include "job_dir.h"

#include <stdexcept>

#include "data/data_dir_state.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/rebuild.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "tools/check.h"

namespace test_support {

using base::Status;

namespace {

// Runs f on the open files; false when they could not be opened.
template <typename F>
bool with_open_files(const data::OpenOptions& options, F f) {
    // The manager is started first and ended last. It is also ended when the files did not open,
    // so that the next call can start it again.
    if (keyfile::start_index_manager(3, 2) != Status::kOk) return false;
    const bool opened = data::open_job_files(options).status == Status::kOk;
    if (opened) {
        f();
        // What a test looks at afterwards tells a failed close.
        base::ignore_status(data::close_job_files());
    }
    base::ignore_status(keyfile::end_index_manager());
    return opened;
}

}  // namespace

std::map<std::string, std::string> lines_on_file() {
    std::map<std::string, std::string> out;
    const bool opened = with_open_files({.create_missing = false, .read_only = true}, [&] {
        std::string key;
        // The record is given its full size before the first read, filled with spaces.
        std::string rec(data::kJobRecordSize, ' ');
        Status rc =
            keyfile::read_first(data::job_file_numbers.job_codes, data::job_file_numbers.jobs, key, rec);
        for (; rc == Status::kOk; rc = keyfile::read_next(data::job_file_numbers.job_codes,
                                                          data::job_file_numbers.jobs, key, rec)) {
            out[key] = rec;
        }
        // Running off the end and finding an empty index are both normal ends of the walk. With
        // another status the lines read so far stay in the map beside the error.
        if (rc != Status::kEndOfIndex && rc != Status::kEmptyIndex)
            out["error"] = "walk " + base::to_string(rc);
    });
    if (!opened) out["error"] = "open";
    return out;
}

void add_lines(const std::vector<data::JobRecord>& lines) {
    const bool opened = with_open_files({}, [&] {
        for (const data::JobRecord& r : lines) {
            // Stops at the first line refused; the lines before it have already been added.
            if (data::add_line(r) != Status::kOk) throw std::runtime_error("add_line " + r.code);
        }
    });
    if (!opened) throw std::runtime_error("the job files could not be opened");
}

std::string check_findings() {
    std::string out;
    for (const std::string& f : tools::check_data_dir().problems) out += f + "\n";
    return out;
}

std::pair<int, int> jobs_and_lines() {
    std::pair<int, int> out{-1, -1};
    // The result needs no test: when the files do not open, or the count fails, out keeps its -1
    // pair.
    with_open_files({.create_missing = false, .read_only = true}, [&] {
        std::int32_t jobs = 0;
        std::int32_t lines = 0;
        if (data::count_jobs_and_lines(jobs, lines) == Status::kOk) out = {jobs, lines};
    });
    return out;
}

void copy_dir_contents(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Emptied first, so that files a killed run created do not survive into the next one.
    // copy_file does not copy directories, so from must hold plain files only.
    for (const auto& e : std::filesystem::directory_iterator(to)) std::filesystem::remove_all(e.path());
    for (const auto& e : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(e.path(), to / e.path().filename());
}

std::string recover_as_start_up() {
    const data::DataDirState s = data::inspect_data_dir();
    // Comes before the tests for damage, so an unreadable Jobs.KTB is reported and no rebuild is
    // tried.
    if (s.jobs_unreadable) return "Jobs.KTB cannot be read";
    // A cleanly closed, undamaged directory returns here without being rebuilt.
    if (!data::ended_uncleanly(s) && !data::first_damaged(s)) return "";
    if (keyfile::start_index_manager(3, 2) != Status::kOk) return "the index manager did not start";
    const data::RebuildResult r = data::rebuild_job_files({.mode = data::RebuildMode::kRecover});
    base::ignore_status(keyfile::end_index_manager());
    if (r.status != Status::kOk) return data::rebuild_failure_text(r);
    return data::damaged_records_text(r);
}

}  // namespace test_support
