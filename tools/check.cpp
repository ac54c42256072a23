#include "tools/check.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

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

// Walks every key of an index in order through `each(entry)`, from the
// first whatever look-ups came before; a walk that stops on an error is
// reported. Returns the keys walked.
template <typename Each>
std::int32_t walk_keys(int index_no, const char* name, Findings& out, Each&& each) {
    std::int32_t keys = 0;
    Entry e;
    Status rc = keyfile::first_key(index_no, e.key, e.record);
    for (; rc == Status::kOk; rc = keyfile::next_key(index_no, e.key, e.record)) {
        ++keys;
        each(e);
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

// Walks every key of an index with the record it leads to, through
// `each(entry, bytes)`, one record in memory at a time. A key whose record
// cannot be read is reported and left out, and so is a data file whose live
// records are more or fewer than the index's keys.
template <typename Each>
void walk_keyed_records(int index_no, const char* index_name, int data_no, const char* data_name,
                        const char* records_are, Findings& out, Each&& each) {
    std::string rec;
    const std::int32_t keys = walk_keys(index_no, index_name, out, [&](const Entry& e) {
        if (const Status rc = keyfile::read_record(data_no, e.record, rec); rc != Status::kOk) {
            out.push_back(std::string(index_name) + ": key " + quoted_bytes(e.key) + " leads to record " +
                          std::to_string(e.record) + ", which cannot be read (error " + base::to_string(rc) +
                          ")");
            return;
        }
        each(e, rec);
    });
    const std::int32_t live = live_records(data_no);
    if (live != keys) {
        out.push_back(std::string(data_name) + " holds " + std::to_string(live) + " " + records_are + ", " +
                      index_name + " has " + std::to_string(keys) + " keys");
    }
}

// A key leads to a record that holds another key.
void report_other_key(const Entry& e, const char* index_name, const char* holds, const std::string& held,
                      Findings& out) {
    out.push_back(std::string(index_name) + ": key " + quoted_bytes(e.key) + " leads to record " +
                  std::to_string(e.record) + ", which holds " + holds + " " + quoted_bytes(held));
}

// One of the two indexes of line 0s: its name, number, the key a first
// line has in it and where such a key holds the job code.
struct JobIndex {
    const char* name;
    int data::JobFileNumbers::*number;
    std::string (*key_of)(const data::JobRecord&);
    std::size_t code_at;

    int index_no() const { return data::job_file_numbers.*number; }
};

std::string date_key(const data::JobRecord& r) { return data::job_date_key(r); }

const JobIndex kJobIndexes[] = {
    {"JobNos.KTB", &data::JobFileNumbers::job_numbers, data::job_code_of, 0},
    // The date, year first, then the code.
    {"JobDate.KTB", &data::JobFileNumbers::job_dates, date_key, 8},
};

// The keys of JobNos.KTB and JobDate.KTB that first lines lack, told after
// the findings of the index's own walk, sorted by key.
using MissingKeys = std::vector<std::pair<std::string, std::string>>;  // key, finding

// The record number of the first line of a job whose code the JobNdx.KTB key
// holds and whose key in `index` is `key`; 0 when there is none.
std::int32_t first_line_with(const JobIndex& index, const std::string& key, const std::string& code) {
    std::int32_t record = 0;
    std::string bytes;
    if (keyfile::find_key(data::job_file_numbers.job_codes, code, record) != Status::kOk ||
        keyfile::read_record(data::job_file_numbers.jobs, record, bytes) != Status::kOk) {
        return 0;
    }
    const data::JobRecord r = data::decode_job(bytes);
    const bool holds = data::job_code_of(r) == code && data::line_number(r) == 0 && index.key_of(r) == key;
    return holds ? record : 0;
}

// Every key of an index of line 0s leads to the first line that has it.
// The line is found through JobNdx.KTB by the code of the line the key leads
// to, or by the code the key itself holds.
void check_job_index_keys(const JobIndex& index, Findings& out) {
    std::string bytes;
    walk_keys(index.index_no(), index.name, out, [&](const Entry& e) {
        std::vector<std::string> codes;
        if (keyfile::read_record(data::job_file_numbers.jobs, e.record, bytes) == Status::kOk) {
            codes.push_back(data::job_code_of(data::decode_job(bytes)));
        }
        codes.push_back(e.key.substr(index.code_at, data::kJobCodeSize));
        std::int32_t line = 0;
        for (const std::string& code : codes) {
            if (line == 0) line = first_line_with(index, e.key, code);
        }
        if (line == 0) {
            out.push_back(std::string(index.name) + ": key " + quoted_bytes(e.key) +
                          " belongs to no first line of a job");
        } else if (line != e.record) {
            out.push_back(std::string(index.name) + ": key " + quoted_bytes(e.key) + " leads to record " +
                          std::to_string(e.record) + ", the line is record " + std::to_string(line));
        }
    });
}

// A marker per record number, grown as numbers come: at most 2 MiB for the
// most records a data file holds.
class RecordMarks {
public:
    // False when the record was marked already.
    bool mark(std::int32_t record) {
        const auto at = static_cast<std::size_t>(record < 0 ? 0 : record);
        if (at >= marks_.size()) marks_.resize(at + 1, false);
        if (marks_[at]) return false;
        marks_[at] = true;
        return true;
    }

private:
    std::vector<bool> marks_;
};

// Walks JobNdx.KTB: every key leads to its line, each line 0 has its keys in
// JobNos.KTB and JobDate.KTB, every continuation line follows its job's line
// 0 (told in orphans), and the history is summed line by line under each
// job's month. Key order puts a job's line 0 before its other lines.
void check_job_lines(Findings& out, MissingKeys (&missing)[2], Findings& orphans,
                     data::WalkedHistory& history, Findings& history_problems) {
    RecordMarks records;
    walk_keyed_records(
        data::job_file_numbers.job_codes, "JobNdx.KTB", data::job_file_numbers.jobs, "Jobs.KTB", "lines", out,
        [&](const Entry& e, const std::string& bytes) {
            const data::JobRecord r = data::decode_job(bytes);
            if (data::job_code_of(r) != e.key) {
                report_other_key(e, "JobNdx.KTB", "line", data::job_code_of(r), out);
                return;
            }
            if (!records.mark(e.record)) {
                out.push_back("JobNdx.KTB: key " + quoted_bytes(e.key) + " leads to record " +
                              std::to_string(e.record) + ", which another key leads to as well");
            }
            check_line_fields(r, out);
            if (!data::add_walked_line(history, r, history_problems)) {
                // The job screen shows such a line under another job, and
                // only the delete of its own job removes it.
                orphans.push_back("Jobs.KTB: line " + quoted_bytes(e.key) + " (record " +
                                  std::to_string(e.record) + ") is a continuation line of job " +
                                  quoted_bytes(data::job_number_of_line(r)) +
                                  ", which has no line 0: delete that job on the General "
                                  "Information screen");
            }
            if (data::line_number(r) != 0) return;
            for (std::size_t i = 0; i < std::size(kJobIndexes); ++i) {
                const JobIndex& index = kJobIndexes[i];
                const std::string key = index.key_of(r);
                std::int32_t found = 0;
                if (keyfile::find_key(index.index_no(), key, found) != Status::kOk) {
                    missing[i].emplace_back(key, std::string(index.name) + ": key " + quoted_bytes(key) +
                                                     " of line record " + std::to_string(e.record) +
                                                     " is missing");
                }
            }
        });
}

std::vector<data::HistoryRecord> stored_history(Findings& out) {
    std::vector<data::HistoryRecord> months;
    walk_keyed_records(data::job_file_numbers.history_months, "YTDndx.KTB", data::job_file_numbers.history,
                       "YTD.KTB", "months", out, [&](const Entry& e, const std::string& bytes) {
                           const data::HistoryRecord h = data::decode_history(bytes);
                           if (h.month_key != e.key) {
                               report_other_key(e, "YTDndx.KTB", "month", h.month_key, out);
                               return;
                           }
                           months.push_back(h);
                       });
    return months;
}

void check_records_and_keys(Findings& out, Findings& notes) {
    MissingKeys missing[2];
    data::WalkedHistory expected;
    Findings orphans;
    Findings problems;
    check_job_lines(out, missing, orphans, expected, problems);
    out.insert(out.end(), orphans.begin(), orphans.end());
    for (std::size_t i = 0; i < std::size(kJobIndexes); ++i) {
        check_job_index_keys(kJobIndexes[i], out);
        std::sort(missing[i].begin(), missing[i].end());
        for (auto& [key, finding] : missing[i]) out.push_back(std::move(finding));
    }
    out.insert(out.end(), problems.begin(), problems.end());
    // JOBS.BAK is there once a close-out has removed jobs and kept their history.
    const data::HistoryRule rule = os::file_exists(data::kCloseoutBackupName)
                                       ? data::HistoryRule::kMayKeepRemovedLines
                                       : data::HistoryRule::kExact;
    const data::HistoryComparison history = data::compare_history(expected.months, stored_history(out), rule);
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
