#include "tools/migrate.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "data/job_file_handles.h"
#include "data/job_files.h"
#include "data/job_store.h"
#include "data/pg_store.h"
#include "data/rebuild.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "tools/check.h"
#include "tools/command_support.h"
#include "tools/quoted_text.h"

namespace tools {

namespace {

using base::Status;
namespace fs = std::filesystem;

// The lines of the job files opened, in their record order (the order a
// rebuild keeps), and the history months.
std::string read_key_files(data::JobBook& book) {
    const int index = data::job_file_numbers.job_codes;
    std::vector<std::pair<std::int32_t, data::JobRecord>> numbered;
    std::string key;
    std::int32_t number = 0;
    Status rc = keyfile::last_key(index, key, number);
    for (; rc == Status::kOk; rc = keyfile::previous_key(index, key, number)) {
        std::string record;
        if (const Status read = keyfile::read_record(data::job_file_numbers.jobs, number, record);
            read != Status::kOk) {
            return "Jobs.KTB could not be read (error " + base::to_string(read) + ")";
        }
        numbered.emplace_back(number, data::decode_job(record));
    }
    if (rc != Status::kTopOfIndex && rc != Status::kEmptyIndex) {
        return "JobNdx.KTB could not be read (error " + base::to_string(rc) + ")";
    }
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, r] : numbered) book.lines.push_back(std::move(r));
    std::string record;
    for (rc = data::step_walk(data::Walk::kHistoryMonths, data::LineStep::kFirst, key, record); rc == Status::kOk;
         rc = data::step_walk(data::Walk::kHistoryMonths, data::LineStep::kNext, key, record)) {
        book.history.push_back(data::decode_history(record));
    }
    if (rc != Status::kEndOfIndex && rc != Status::kEmptyIndex) {
        return "YTD.KTB could not be read (error " + base::to_string(rc) + ")";
    }
    return "";
}

int to_database(const std::string& dir, const std::string& uri, std::ostream& out, std::ostream& err) {
    enter_data_dir(dir);
    const CheckResult checked = check_data_dir();
    if (!checked.problems.empty()) {
        complain(err, dir + ": the job files have problems (see lwtool check); nothing was copied: " +
                          checked.problems.front());
        return 1;
    }
    data::JobBook book;
    {
        OpenFiles files;
        if (!files.ok) {
            complain(err, dir + ": the job files cannot be opened: " + files.problem);
            return 1;
        }
        if (const std::string why = read_key_files(book); !why.empty()) {
            complain(err, dir + ": " + why);
            return 1;
        }
    }
    const data::PgOpenResult opened = data::open_pg_store(uri);
    if (!opened.ok) {
        complain(err, opened.message);
        return 1;
    }
    const std::string why = data::load_pg_store(book);
    data::close_pg_store();
    if (!why.empty()) {
        complain(err, "nothing was copied: " + why);
        return 1;
    }
    out << book.lines.size() << " lines and " << book.history.size() << " months of history copied from "
        << terminal_text(dir) << " to the database\n";
    return 0;
}

// The six files of the book written as a rebuild leaves them: the lines in
// their order, the indexes and the history made again from them, and then
// what the history holds beyond the lines posted to it.
std::string write_key_files(const data::JobBook& book) {
    const data::OpenResult opened = data::open_job_files();
    if (opened.status != Status::kOk) return data::open_failure_text(opened);
    Status rc = Status::kOk;
    for (const data::JobRecord& r : book.lines) {
        if (rc = data::add_line(r); rc != Status::kOk) break;
    }
    const Status closed = data::close_job_files();
    if (rc != Status::kOk || closed != Status::kOk) {
        return "the job files could not be written (error " + base::to_string(rc != Status::kOk ? rc : closed) + ")";
    }
    const data::RebuildResult rebuilt = data::rebuild_job_files({.mode = data::RebuildMode::kPack});
    if (rebuilt.status != Status::kOk) return data::rebuild_failure_text(rebuilt);
    // The rebuild's copy of the file it replaced is of no use here.
    std::error_code ec;
    fs::remove(rebuilt.backup_name, ec);
    if (const data::OpenResult again = data::open_job_files({.create_missing = false}); again.status != Status::kOk) {
        return data::open_failure_text(again);
    }
    for (const data::HistoryRecord& h : book.history) {
        data::HistoryRecord now = data::empty_history(h.month_key);
        if (const Status read = data::read_history(h.month_key, now);
            read != Status::kOk && read != Status::kNotFound && read != Status::kEmptyIndex) {
            rc = read;
            break;
        }
        for (std::size_t i = 0; i < data::kHistoryStatuses.size() && rc == Status::kOk; ++i) {
            const int count = h.totals[i].count - now.totals[i].count;
            const base::Money amount{h.totals[i].amount.raw - now.totals[i].amount.raw};
            if (count != 0 || amount.raw != 0) {
                rc = data::post_history({h.month_key, data::kHistoryStatuses[i], amount, count});
            }
        }
    }
    const Status done = data::close_job_files();
    if (rc != Status::kOk || done != Status::kOk) {
        return "the history could not be written (error " + base::to_string(rc != Status::kOk ? rc : done) + ")";
    }
    return "";
}

int from_database(const std::string& uri, const std::string& dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
        throw Refused{dir + " is not empty: migrate writes the job files only into an empty directory"};
    }
    const data::PgOpenResult opened = data::open_pg_store(uri);
    if (!opened.ok) {
        complain(err, opened.message);
        return 1;
    }
    data::JobBook book;
    const std::string read = data::read_pg_store(book);
    data::close_pg_store();
    if (!read.empty()) {
        complain(err, "the database could not be read: " + read);
        return 1;
    }
    enter_data_dir(dir, true);
    if (const Status rc = keyfile::start_index_manager(3, 2); rc != Status::kOk) {
        complain(err, "the index manager could not be started (error " + base::to_string(rc) + ")");
        return 1;
    }
    const std::string why = write_key_files(book);
    base::ignore_status(keyfile::end_index_manager());
    if (!why.empty()) {
        complain(err, dir + ": " + why);
        return 1;
    }
    out << book.lines.size() << " lines and " << book.history.size() << " months of history written to "
        << terminal_text(dir) << "\n";
    return 0;
}

}  // namespace

int run_migrate_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.size() == 3 && args[1] == "--to") return to_database(args[0], args[2], out, err);
        if (args.size() == 3 && args[0] == "--from") return from_database(args[1], args[2], out, err);
        throw Refused{"migrate needs DIR --to URI, or --from URI DIR"};
    } catch (const Refused& r) {
        complain(err, r.reason);
        return 2;
    }
}

}  // namespace tools
