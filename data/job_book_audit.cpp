#include "data/job_book_audit.h"

#include <vector>

#include "data/history_check.h"
#include "data/job_keys.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "os/file_services.h"

namespace data {

using base::Status;

namespace {

bool walked_to_end(Status rc) { return rc == Status::kEndOfIndex || rc == Status::kEmptyIndex; }

std::string cannot_walk(Status rc) { return "its keys cannot be walked (error " + base::to_string(rc) + ")"; }

std::string leads_astray(const std::string& key) {
    std::string shown;
    for (const char c : key) shown += (c >= ' ' && c <= '~') ? c : '?';
    return "its key \"" + shown + "\" does not lead to its record";
}

// Walks an index; fits tells whether a key fits the record number it leads to.
template <typename Fits>
std::string walk(int index_no, Fits fits) {
    std::string key;
    std::int32_t number = 0;
    Status rc = Status::kOk;
    while ((rc = keyfile::next_key(index_no, key, number)) == Status::kOk) {
        if (number == 0 || !fits(key, number)) return leads_astray(key);
    }
    return walked_to_end(rc) ? "" : cannot_walk(rc);
}

}  // namespace

FileMismatch audit_open_job_files() {
    const JobFileNumbers& n = job_file_numbers;
    // The lines, read through JobNdx.KTB in key order and summed into the
    // history as they come; only a mark per record they lie in is kept, so
    // memory stays small on the largest book.
    std::vector<bool> keyed;
    WalkedHistory expected;
    std::vector<std::string> overflows;
    std::string record;
    std::string what = walk(n.job_codes, [&](const std::string& key, std::int32_t number) {
        if (keyfile::read_record(n.jobs, number, record) != Status::kOk) return false;
        const JobRecord r = decode_job(record);
        if (job_code_of(r) != key) return false;
        const auto at = static_cast<std::size_t>(number);
        if (at >= keyed.size()) keyed.resize(at + 1, false);
        keyed[at] = true;
        // A continuation line without its line 0 is the check's to name, not damage.
        add_walked_line(expected, r, overflows);
        return true;
    });
    if (!what.empty()) return {kJobFileSpecs[1].name, what};
    // A key of JobNos.KTB or JobDate.KTB leads to a line that JobNdx.KTB keys.
    const auto keyed_line = [&](std::int32_t number, JobRecord& r) {
        const auto at = static_cast<std::size_t>(number);
        if (at >= keyed.size() || !keyed[at] || keyfile::read_record(n.jobs, number, record) != Status::kOk)
            return false;
        r = decode_job(record);
        return true;
    };
    what = walk(n.job_numbers, [&](const std::string& key, std::int32_t number) {
        JobRecord r;
        return keyed_line(number, r) && job_code_of(r) == key && line_number(r) == 0;
    });
    if (!what.empty()) return {kJobFileSpecs[2].name, what};
    what = walk(n.job_dates, [&](const std::string& key, std::int32_t number) {
        JobRecord r;
        return keyed_line(number, r) && padded_text(job_date_key(r), kJobDateKeySize) == key;
    });
    if (!what.empty()) return {kJobFileSpecs[3].name, what};
    std::vector<HistoryRecord> stored;
    what = walk(n.history_months, [&](const std::string& key, std::int32_t number) {
        if (keyfile::read_record(n.history, number, record) != Status::kOk) return false;
        stored.push_back(decode_history(record));
        return stored.back().month_key == key;
    });
    if (!what.empty()) return {kJobFileSpecs[5].name, what};
    // JOBS.BAK is there once a close-out has removed jobs and kept their history.
    const HistoryRule rule =
        os::file_exists(kCloseoutBackupName) ? HistoryRule::kMayKeepRemovedLines : HistoryRule::kExact;
    const HistoryComparison history = compare_history(expected.months, stored, rule);
    if (!overflows.empty() || !history.differences.empty())
        return {kJobFileSpecs[4].name, "its history does not match the job lines (" +
                                           (overflows.empty() ? history.differences : overflows).front() +
                                           ")"};
    return {};
}

FileMismatch audit_job_book() {
    const bool started_here = keyfile::start_index_manager(3, 2) == Status::kOk;
    FileMismatch out;
    if (open_job_files({.create_missing = false, .read_only = true, .check_counts = false}).status ==
        Status::kOk) {
        out = audit_open_job_files();
        // Opened for reading: nothing to lose at the close.
        base::ignore_status(close_job_files());
    }
    if (started_here) base::ignore_status(keyfile::end_index_manager());
    return out;
}

}  // namespace data
