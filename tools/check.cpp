#include "tools/check.h"

#include <map>
#include <set>

#include "base/status.h"
#include "data/data_dir_state.h"
#include "data/history_check.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/rebuild.h"
#include "data/unflushed_marker.h"
#include "keyfile/checker.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "os/file_services.h"
#include "tools/quoted_text.h"

namespace tools {

using base::Status;

namespace {

using Findings = std::vector<std::string>;

constexpr int kReadOnlyLocked = 16;  // read only, deny all

struct Entry {
    std::string key;
    std::int32_t record = 0;
};

// A file the program holds open may have its headers only in memory: such a
// directory is not checked at all. The test opens for reading (with the
// lock), so a directory the user may not write is checked too.
bool in_use(Findings& out) {
    for (const data::FileSpec& f : data::kJobFileSpecs) {
        int fd = -1;
        std::uint64_t size = 0;
        const Status rc = os::open_file(f.name, kReadOnlyLocked, fd, size);
        if (rc == Status::kOk) {
            // Opened only to see whether another program holds it.
            base::ignore_status(os::close_file(fd));
        } else if (rc == Status::kAccessDenied) {
            out.push_back(data::open_failure_text(data::OpenResult{rc, f.name, {}, false}));
            return true;
        }
    }
    return false;
}

// A run that stopped between its writes and their flush leaves headers
// that are behind the files: the rebuild is the way back, not a key-by-key
// comparison.
bool unflushed(Findings& out) {
    const data::DataDirState s = data::inspect_data_dir();
    if (!data::ended_uncleanly(s)) return false;
    out.push_back(
        std::string("unflushed changes: run lwtool rebuild") +
        (s.mark ? std::string(" (") + data::kUnflushedMarkName + " is there)" : "") +
        (s.rebuild_left ? std::string(" (") + data::kRebuildTempName + " is left from a rebuild)" : ""));
    for (const data::FileCondition& c : s.files) out.push_back(c.name + ": " + c.what);
    return true;
}

// Each file on its own: present, and sound by the index manager's rules.
void check_structure(Findings& out) {
    for (const data::FileSpec& f : data::kJobFileSpecs) {
        if (!os::file_exists(f.name)) {
            out.push_back(std::string(f.name) + ": missing");
            continue;
        }
        const auto findings = f.kind == data::FileKind::kData ? keyfile::check_data_file(f.name)
                                                              : keyfile::check_index_file(f.name);
        for (const keyfile::Finding& x : findings) {
            out.push_back(std::string(f.name) + ": " +
                          (f.kind == data::FileKind::kData ? "record " : "node ") + std::to_string(x.where) +
                          ": " + x.text);
        }
    }
}

std::vector<Entry> keys_of(int index_no, const char* name, Findings& out) {
    std::vector<Entry> keys;
    Entry e;
    Status rc = Status::kOk;
    while ((rc = keyfile::next_key(index_no, e.key, e.record)) == Status::kOk) {
        keys.push_back(e);
    }
    if (rc != Status::kEndOfIndex && rc != Status::kEmptyIndex) {
        out.push_back(std::string(name) + ": walking the keys stopped with error " + base::to_string(rc));
    }
    return keys;
}

std::int32_t live_records(int data_no) {
    int length = 0;
    std::int32_t count = 0;
    int handle = 0;
    // The file is open: the count is there.
    base::ignore_status(keyfile::data_info(data_no, length, count, handle));
    return count;
}

void check_line_fields(const data::JobRecord& r, Findings& out) {
    const std::string code = data::job_code_of(r);
    const std::string where = "Jobs.KTB: line " + quoted_bytes(code) + ": ";
    const bool digits = code.find_first_not_of("0123456789", 1) == std::string::npos;
    const bool letter = (code[0] >= 'A' && code[0] <= 'Z') || (code[0] >= 'a' && code[0] <= 'z');
    if (!letter || !digits) {
        out.push_back(where + "the job code is not a letter and six digits");
    }
    if (std::string_view("LPNYC ").find(r.status) == std::string_view::npos) {
        out.push_back(where + "status " + quoted_bytes(std::string(1, r.status)) +
                      " is not one of L, P, N, Y, C or blank");
    }
    if (r.month < 0 || r.month > 12 || r.day < 0 || r.day > 31 || r.year < 0) {
        out.push_back(where + "the date " + std::to_string(r.month) + "-" + std::to_string(r.day) + "-" +
                      std::to_string(r.year) + " is not a date");
    }
}

struct KeyedRecord {
    Entry entry;
    std::string bytes;
};

// Every key of an index with the record it leads to. A key whose record
// cannot be read is reported and left out, and so is a data file whose live
// records are more or fewer than the index's keys.
std::vector<KeyedRecord> keyed_records(int index_no, const char* index_name, int data_no,
                                       const char* data_name, const char* records_are, Findings& out) {
    std::vector<KeyedRecord> found;
    const auto keys = keys_of(index_no, index_name, out);
    for (const Entry& e : keys) {
        std::string rec;
        if (const Status rc = keyfile::read_record(data_no, e.record, rec); rc != Status::kOk) {
            out.push_back(std::string(index_name) + ": key " + quoted_bytes(e.key) + " leads to record " +
                          std::to_string(e.record) + ", which cannot be read (error " + base::to_string(rc) +
                          ")");
            continue;
        }
        found.push_back({e, rec});
    }
    const std::int32_t live = live_records(data_no);
    if (live != static_cast<std::int32_t>(keys.size())) {
        out.push_back(std::string(data_name) + " holds " + std::to_string(live) + " " + records_are + ", " +
                      index_name + " has " + std::to_string(keys.size()) + " keys");
    }
    return found;
}

// A key leads to a record that holds another key.
void report_other_key(const Entry& e, const char* index_name, const char* holds, const std::string& held,
                      Findings& out) {
    out.push_back(std::string(index_name) + ": key " + quoted_bytes(e.key) + " leads to record " +
                  std::to_string(e.record) + ", which holds " + holds + " " + quoted_bytes(held));
}

// Every key of JobNdx.KTB leads to its line; returns the lines by code with
// their record numbers.
std::map<std::string, std::pair<data::JobRecord, std::int32_t>> check_job_lines(Findings& out) {
    std::map<std::string, std::pair<data::JobRecord, std::int32_t>> lines;
    std::set<std::int32_t> records;
    for (const auto& [e, bytes] : keyed_records(data::job_file_numbers.job_codes, "JobNdx.KTB",
                                                data::job_file_numbers.jobs, "Jobs.KTB", "lines", out)) {
        const data::JobRecord r = data::decode_job(bytes);
        if (data::job_code_of(r) != e.key) {
            report_other_key(e, "JobNdx.KTB", "line", data::job_code_of(r), out);
            continue;
        }
        if (!records.insert(e.record).second) {
            out.push_back("JobNdx.KTB: key " + quoted_bytes(e.key) + " leads to record " +
                          std::to_string(e.record) + ", which another key leads to as well");
        }
        check_line_fields(r, out);
        lines.emplace(e.key, std::pair{r, e.record});
    }
    return lines;
}

// The keys an index of line 0s must hold, against the keys it holds.
void check_job_index(const char* name, int index_no, const std::map<std::string, std::int32_t>& want,
                     Findings& out) {
    std::set<std::string> seen;
    for (const Entry& e : keys_of(index_no, name, out)) {
        seen.insert(e.key);
        const auto it = want.find(e.key);
        if (it == want.end()) {
            out.push_back(std::string(name) + ": key " + quoted_bytes(e.key) +
                          " belongs to no first line of a job");
        } else if (it->second != e.record) {
            out.push_back(std::string(name) + ": key " + quoted_bytes(e.key) + " leads to record " +
                          std::to_string(e.record) + ", the line is record " + std::to_string(it->second));
        }
    }
    for (const auto& [key, record] : want) {
        if (!seen.contains(key)) {
            out.push_back(std::string(name) + ": key " + quoted_bytes(key) + " of line record " +
                          std::to_string(record) + " is missing");
        }
    }
}

std::vector<data::HistoryRecord> stored_history(Findings& out) {
    std::vector<data::HistoryRecord> months;
    for (const auto& [e, bytes] : keyed_records(data::job_file_numbers.history_months, "YTDndx.KTB",
                                                data::job_file_numbers.history, "YTD.KTB", "months", out)) {
        const data::HistoryRecord h = data::decode_history(bytes);
        if (h.month_key != e.key) {
            report_other_key(e, "YTDndx.KTB", "month", h.month_key, out);
            continue;
        }
        months.push_back(h);
    }
    return months;
}

void check_records_and_keys(Findings& out, Findings& notes) {
    const auto lines = check_job_lines(out);
    std::map<std::string, std::int32_t> codes;
    std::map<std::string, std::int32_t> dates;
    std::vector<data::JobRecord> all;
    for (const auto& [code, line] : lines) {
        all.push_back(line.first);
        if (data::line_number(line.first) == 0) {
            codes.emplace(code, line.second);
            dates.emplace(data::job_date_key(line.first), line.second);
        }
    }
    check_job_index("JobNos.KTB", data::job_file_numbers.job_numbers, codes, out);
    check_job_index("JobDate.KTB", data::job_file_numbers.job_dates, dates, out);
    std::vector<std::string> problems;
    const auto expected = data::history_of_lines(all, problems);
    out.insert(out.end(), problems.begin(), problems.end());
    // JOBS.BAK is there once a close-out has removed jobs and kept their history.
    const data::HistoryRule rule = os::file_exists(data::kCloseoutBackupName)
                                       ? data::HistoryRule::kMayKeepRemovedLines
                                       : data::HistoryRule::kExact;
    const data::HistoryComparison history = data::compare_history(expected, stored_history(out), rule);
    out.insert(out.end(), history.differences.begin(), history.differences.end());
    if (!history.kept_months.empty()) {
        std::string months;
        for (const std::string& key : history.kept_months) months += " " + quoted_bytes(key);
        notes.push_back("YTD.KTB: months" + months +
                        " keep what job lines removed by a year-end close-out posted (a rebuild makes the "
                        "history from the lines on file alone)");
    }
}

}  // namespace

CheckResult check_data_dir() {
    CheckResult result;
    Findings& out = result.problems;
    if (in_use(out) || unflushed(out)) {
        return result;
    }
    check_structure(out);
    if (!out.empty()) {
        out.push_back("the keys and the history were not compared, as the files above are not sound");
        return result;
    }
    if (const Status rc = keyfile::start_index_manager(3, 2); rc != Status::kOk) {
        out.push_back("the index manager could not be started (error " + base::to_string(rc) + ")");
        return result;
    }
    const data::OpenResult opened =
        data::open_job_files({.create_missing = false, .read_only = true, .check_counts = false});
    if (opened.status != Status::kOk) {
        out.push_back(data::open_failure_text(opened));
    } else {
        check_records_and_keys(out, result.notes);
        // The check changes no record or key: a failed close loses nothing.
        base::ignore_status(data::close_job_files());
    }
    // Started above, so the end succeeds.
    base::ignore_status(keyfile::end_index_manager());
    return result;
}

}  // namespace tools
