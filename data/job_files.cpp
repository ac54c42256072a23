#include "data/job_files.h"

#include <filesystem>
#include <stdexcept>

#include "data/data_dir_state.h"
#include "data/job_keys.h"
#include "data/keyfile_store.h"
#include "data/unflushed_marker.h"
#include "keyfile/file_manager.h"
#include "keyfile/header_checks.h"
#include "keyfile/journal.h"
#include "keyfile/key_operations.h"
#include "os/access_checks.h"
#include "os/file_services.h"

namespace data {

using base::Status;

// Opening, flushing and closing all follow this order. The length is the record length of a data
// file or the key length of an index, and the member pointer says which field of job_file_numbers
// holds the file's number.
const std::array<FileSpec, 6> kJobFileSpecs = {{
    {"Jobs.KTB", FileKind::kData, static_cast<int>(kJobRecordSize), &JobFileNumbers::jobs},
    {"JobNdx.KTB", FileKind::kIndex, static_cast<int>(kJobIndexKeySize), &JobFileNumbers::job_codes},
    {"JobNos.KTB", FileKind::kIndex, static_cast<int>(kJobIndexKeySize), &JobFileNumbers::job_numbers},
    {"JobDate.KTB", FileKind::kIndex, static_cast<int>(kJobDateKeySize), &JobFileNumbers::job_dates},
    {"YTD.KTB", FileKind::kData, static_cast<int>(kHistoryRecordSize), &JobFileNumbers::history},
    {"YTDndx.KTB", FileKind::kIndex, static_cast<int>(kMonthKeySize), &JobFileNumbers::history_months},
}};

namespace {

constexpr int kOpenMode = 18;
constexpr int kReadOnlyMode = 16;  // read only, deny all: kept from other programs as 18 is

// These read job_file_numbers on each call, so they follow the files when they are opened again
// under other numbers.
int jobs_dat() { return job_file_numbers.jobs; }
int job_ndx() { return job_file_numbers.job_codes; }
int job_nos() { return job_file_numbers.job_numbers; }
int job_date() { return job_file_numbers.job_dates; }
int ytd_dat() { return job_file_numbers.history; }
int ytd_ndx() { return job_file_numbers.history_months; }

bool is_data(const FileSpec& f) { return f.kind == FileKind::kData; }

// Two statuses mean that a key is not there: the index lacks it, or the index has no keys at all.
bool missing(Status status) { return status == Status::kNotFound || status == Status::kEmptyIndex; }

Status close_spec(const FileSpec& f) {
    const int n = job_file_numbers.*f.number;
    return is_data(f) ? keyfile::close_data(n) : keyfile::close_index(n);
}

// Creates the file when it is missing; created tells whether it was.
Status create_if_missing(const FileSpec& f, bool& created) {
    const Status rc =
        is_data(f) ? keyfile::create_data(f.name, f.length) : keyfile::create_index(f.name, f.length);
    created = rc == Status::kOk;
    // A file that already exists is the usual case and no failure; created stays false for it.
    return rc == Status::kFileExists ? Status::kOk : rc;
}

Status open_spec(const FileSpec& f, int mode) {
    // Data files and indexes draw their numbers from separate calls; a negative answer means none
    // is free.
    const int n = is_data(f) ? keyfile::free_data_number() : keyfile::free_index_number();
    if (n < 0) {
        return Status::kBadFileNumber;
    }
    const Status rc = is_data(f) ? keyfile::open_data(f.name, n, mode) : keyfile::open_index(f.name, n, mode);
    if (rc != Status::kOk) {
        return rc;
    }
    // A file of another length would have its keys or records cut.
    int length = 0;
    std::int32_t count = 0;
    int handle = 0;
    // The file was opened just now under n: the information is there.
    base::ignore_status(is_data(f) ? keyfile::data_info(n, length, count, handle)
                                   : keyfile::index_info(n, length, count, handle));
    if (length != f.length) {
        // Nothing was written to it; the wrong length is what to report.
        base::ignore_status(is_data(f) ? keyfile::close_data(n) : keyfile::close_index(n));
        return is_data(f) ? Status::kBadRecordLength : Status::kBadKeyLength;
    }
    // Stored only after the length check, so a refused file does not leave its number behind.
    job_file_numbers.*f.number = n;
    return Status::kOk;
}

// Denied is either another program's lock or the permissions of the file,
// or of its directory when the file is still to be made. Empty for the lock.
std::string write_denial_of(const std::string& name) {
    std::string host;
    if (os::resolve_path(name, host) != Status::kOk) return "";
    // kFailed means the file itself could not be checked, so its directory is asked instead. If
    // that fails too, the empty text makes open_failure_text name another program's lock.
    if (const os::WriteCheck file = os::check_write(host); file.access != os::WriteAccess::kFailed) {
        return os::write_denial(file);
    }
    const os::WriteCheck dir = os::check_write(std::filesystem::path(host).parent_path().string());
    return dir.access == os::WriteAccess::kFailed ? "" : os::write_denial(dir, "its directory");
}

// The keys or live records of the six open files, in the order they are opened.
std::array<std::uint32_t, 6> open_counts() {
    std::array<std::uint32_t, 6> counts{};
    for (std::size_t i = 0; i < kJobFileSpecs.size(); ++i) {
        const FileSpec& f = kJobFileSpecs[i];
        int length = 0;
        std::int32_t count = 0;
        int handle = 0;
        const int n = job_file_numbers.*f.number;
        // The files were opened just now: the information is there.
        base::ignore_status(is_data(f) ? keyfile::data_info(n, length, count, handle)
                                       : keyfile::index_info(n, length, count, handle));
        counts[i] = static_cast<std::uint32_t>(count);
    }
    return counts;
}

Status post_reversed(const Posting& p) {
    const auto r = reversed(p);
    return r ? keyfiles::post_history(*r) : Status::kHistoryOverflow;
}

// A line by its record number; neither the data file's current record nor
// anything else changes but the position in JobNdx.KTB.
Status line_at(std::int32_t record, JobRecord& out) {
    std::string rec;
    const Status rc = keyfile::read_record(jobs_dat(), record, rec);
    if (rc == Status::kOk) out = decode_job(rec);
    return rc;
}

// The month key the lines of r's job are posted under: that of its line 0,
// or r's own when the job has none on file. Leaves the data file's current
// record alone, so the change that follows rewrites the right one.
Status month_of_job(const JobRecord& r, std::string& month) {
    month = job_month_key(r);
    if (line_number(r) == 0) return Status::kOk;
    std::int32_t record = 0;
    const Status rc = keyfile::find_key(job_ndx(), job_number_of_line(r) + "0", record);
    if (missing(rc)) return Status::kOk;
    JobRecord first;
    if (rc == Status::kOk && line_at(record, first) == Status::kOk) month = job_month_key(first);
    return rc;
}

// The continuation lines of a job that count in the history, in line order.
Status priced_lines_of(const std::string& job_number, std::vector<JobRecord>& out) {
    std::string key = job_number + "0";
    std::int32_t record = 0;
    Status rc = keyfile::find_key(job_ndx(), key, record);
    while (rc == Status::kOk && (rc = keyfile::next_key(job_ndx(), key, record)) == Status::kOk &&
           key.compare(0, 6, job_number) == 0) {
        JobRecord r;
        if (rc = line_at(record, r); rc != Status::kOk) return rc;
        if (counts_in_history(r.status)) out.push_back(r);
    }
    return rc == Status::kOk || missing(rc) || rc == Status::kEndOfIndex ? Status::kOk : rc;
}

// Posts each in order; when one fails, those made are taken back and its
// failure is returned.
Status post_all(const std::vector<Posting>& postings) {
    for (std::size_t i = 0; i < postings.size(); ++i) {
        if (const Status rc = keyfiles::post_history(postings[i]); rc != Status::kOk) {
            while (i-- > 0) {
                // Undoing what was posted; the first failure is the one reported.
                base::ignore_status(post_reversed(postings[i]));
            }
            return rc;
        }
    }
    return Status::kOk;
}

// The history of a line taken from one month and status to another: its
// old posting reversed, then its new one.
bool add_move(std::vector<Posting>& postings, const Posting& from, const Posting& to) {
    const auto back = reversed(from);
    if (!back) return false;
    postings.push_back(*back);
    postings.push_back(to);
    return true;
}

}  // namespace

FileMismatch count_mismatch(const std::array<std::uint32_t, 6>& counts) {
    const auto number = [](std::uint32_t n) { return std::to_string(n); };
    const auto [lines, codes, jobs, dates, months, month_keys] = counts;
    if (codes != lines)
        return {kJobFileSpecs[1].name,
                "it holds " + number(codes) + " keys for the " + number(lines) + " lines of Jobs.KTB"};
    if (jobs > lines)
        return {kJobFileSpecs[2].name,
                "it holds " + number(jobs) + " jobs for the " + number(lines) + " lines of Jobs.KTB"};
    if (dates != jobs)
        return {kJobFileSpecs[3].name,
                "it holds " + number(dates) + " keys for the " + number(jobs) + " jobs of JobNos.KTB"};
    if (month_keys != months)
        return {kJobFileSpecs[5].name,
                "it holds " + number(month_keys) + " keys for the " + number(months) + " months of YTD.KTB"};
    return {};
}

std::vector<std::string> files_beside_lost_jobs() {
    std::vector<std::string> present;
    if (os::file_exists(kJobFileSpecs[0].name)) return present;
    for (const FileSpec& f : kJobFileSpecs)
        if (os::file_exists(f.name)) present.emplace_back(f.name);
    return present;
}

std::string lost_jobs_text(const std::vector<std::string>& present) {
    std::string names;
    for (std::size_t i = 0; i < present.size(); ++i)
        names += (i == 0 ? "" : i + 1 == present.size() ? " and " : ", ") + present[i];
    const char* verb = present.size() == 1 ? " is" : " are";
    return "Jobs.KTB is missing while " + names + verb +
           " there: its job lines are lost, not new, so no empty Jobs.KTB is made. Restore Jobs.KTB from a "
           "back-up, or start a new job book by removing " +
           names + " too";
}

OpenResult open_job_files(const OpenOptions& options) {
    OpenResult out;
    std::size_t opened = 0;
    reset_unflushed_mark();
    if (options.create_missing && !files_beside_lost_jobs().empty()) {
        out.status = Status::kFileNotFound;
        out.failed_file = kJobFileSpecs[0].name;
        return out;
    }
    if (!options.read_only && options.journal) {
        if (out.status = keyfile::journal_open(kJournalName); out.status != Status::kOk) {
            out.failed_file = kJournalName;
            return out;
        }
    }
    for (const FileSpec& f : kJobFileSpecs) {
        bool created = false;
        out.status = options.create_missing ? create_if_missing(f, created) : Status::kOk;
        if (out.status == Status::kOk) {
            out.status = open_spec(f, options.read_only ? kReadOnlyMode : kOpenMode);
        }
        if (out.status != Status::kOk) {
            out.failed_file = f.name;
            for (std::size_t i = 0; i < opened; ++i) {
                // The failure to open is what the caller reports.
                base::ignore_status(close_spec(kJobFileSpecs[i]));
            }
            base::ignore_status(keyfile::journal_close());
            return out;
        }
        ++opened;
        if (created) {
            out.created.push_back(f.name);
            out.job_index_created = out.job_index_created || f.number == &JobFileNumbers::job_codes ||
                                    f.number == &JobFileNumbers::job_numbers ||
                                    f.number == &JobFileNumbers::job_dates;
        }
    }
    // A made index is empty until the rebuild fills it: its count cannot agree yet.
    if (out.job_index_created || !options.check_counts) return out;
    if (const FileMismatch m = count_mismatch(open_counts()); !m.file.empty()) {
        out.status = Status::kCorruptIndex;
        out.failed_file = m.file;
        for (const FileSpec& f : kJobFileSpecs) {
            // The mismatch is what the caller reports.
            base::ignore_status(close_spec(f));
        }
    }
    return out;
}

std::string open_failure_text(const OpenResult& r) {
    if (r.status == Status::kFileNotFound && r.failed_file == kJobFileSpecs[0].name) {
        if (const std::vector<std::string> present = files_beside_lost_jobs(); !present.empty())
            return lost_jobs_text(present);
    }
    std::string why;
    if (r.status == Status::kAccessDenied) {
        const std::string denial = write_denial_of(r.failed_file);
        why = ": " + (denial.empty() ? "it is in use by another program" : denial);
    } else if (r.status == Status::kBadKeyLength || r.status == Status::kBadRecordLength) {
        why = ": its key or record length is not the one this file has in the program";
    } else if (r.status == Status::kCorruptIndex || r.status == Status::kBadSignature) {
        // The checks of the open, told as the file's damage.
        for (const FileCondition& c : inspect_data_dir().files)
            if (c.name == r.failed_file && why.empty()) why = ": " + c.what;
    }
    return r.failed_file + " could not be opened (error " + base::to_string(r.status) + why + ")";
}

// The key-file store's procedures (data/keyfile_store.h).
namespace keyfiles {

Status flush_job_files() {
    constexpr int kDuplicate = -1;
    Status first = Status::kOk;
    for (const FileSpec& f : kJobFileSpecs) {
        const int n = job_file_numbers.*f.number;
        const bool written = is_data(f) ? keyfile::data_unflushed(n) : keyfile::index_unflushed(n);
        if (!written) {
            continue;
        }
        const Status rc =
            is_data(f) ? keyfile::flush_data(n, kDuplicate) : keyfile::flush_index(n, kDuplicate);
        if (first == Status::kOk) {
            first = rc;
        }
    }
    if (first == Status::kOk) {
        first = keyfile::journal_commit();
    }
    return first == Status::kOk ? end_unflushed_period() : first;
}

Status close_job_files() {
    Status first = flush_job_files();
    for (const FileSpec& f : kJobFileSpecs) {
        const Status rc = close_spec(f);
        if (first == Status::kOk) {
            first = rc;
        }
    }
    if (const Status rc = keyfile::journal_close(); first == Status::kOk) {
        first = rc;
    }
    return first;
}

Status read_line(const std::string& code, JobRecord& out) {
    std::string rec(kJobRecordSize, ' ');
    const Status rc = keyfile::find_equal(job_ndx(), jobs_dat(), padded_text(code, kJobIndexKeySize), rec);
    // out is changed only when the line was found; on any other status the caller's record stays
    // as it was.
    if (rc == Status::kOk) {
        out = decode_job(rec);
    }
    return rc;
}

// key goes both ways: it is handed to the index on each step, and for kAtOrAfter it holds the code
// to start from. out is written only on kOk.
Status step_line(LineStep step, std::string& key, JobRecord& out) {
    std::string rec(kJobRecordSize, ' ');
    Status rc = Status::kOk;
    switch (step) {
        case LineStep::kFirst:
            rc = keyfile::read_first(job_ndx(), jobs_dat(), key, rec);
            break;
        case LineStep::kNext:
            rc = keyfile::read_next(job_ndx(), jobs_dat(), key, rec);
            break;
        case LineStep::kPrevious:
            rc = keyfile::read_previous(job_ndx(), jobs_dat(), key, rec);
            break;
        case LineStep::kLast:
            rc = keyfile::read_last(job_ndx(), jobs_dat(), key, rec);
            break;
        case LineStep::kAtOrAfter:
            // Padded in place to the index's key width, so a short code is compared as the stored
            // keys are.
            key = padded_text(key, kJobIndexKeySize);
            rc = keyfile::find_at_or_after(job_ndx(), jobs_dat(), key, rec);
            break;
    }
    if (rc == Status::kOk) {
        out = decode_job(rec);
    }
    return rc;
}

Status add_line(const JobRecord& r) {
    const std::string code = job_code_of(r);
    // Only a line that counts is posted, so only it needs its job's month.
    std::string month = job_month_key(r);
    if (const Status rc = counts_in_history(r.status) ? month_of_job(r, month) : Status::kOk;
        rc != Status::kOk) {
        return rc;
    }
    if (const Status marked = note_job_reused(job_number_of_line(r)); marked != Status::kOk) {
        return marked;
    }
    Status rc = keyfile::add_record(job_ndx(), jobs_dat(), code, encode_job(r));
    if (rc != Status::kOk) {
        return rc;
    }
    bool nos_added = false;
    bool date_added = false;
    if (line_number(r) == 0) {
        rc = keyfile::add_key(job_nos(), jobs_dat(), code);
        nos_added = rc == Status::kOk;
        if (rc == Status::kOk) {
            rc = keyfile::add_key(job_date(), jobs_dat(), job_date_key(r));
            date_added = rc == Status::kOk;
        }
    }
    std::vector<Posting> postings;
    if (rc == Status::kOk && counts_in_history(r.status)) {
        postings.push_back(line_posting(r, month));
    }
    // Priced lines of the job on file without their line 0 (posted under
    // their own month) now count in its month.
    std::vector<JobRecord> adopted;
    if (rc == Status::kOk && line_number(r) == 0) {
        rc = priced_lines_of(job_number_of_line(r), adopted);
    }
    for (const JobRecord& line : adopted) {
        if (!add_move(postings, line_posting(line, job_month_key(line)), line_posting(line, month))) {
            rc = Status::kHistoryOverflow;
        }
    }
    if (rc == Status::kOk) {
        rc = post_all(postings);
    }
    // A line that cannot be keyed or posted in full is taken out again, so
    // the indexes and the history never disagree with the lines. The first
    // failure is the one reported.
    if (rc != Status::kOk) {
        if (date_added) {
            base::ignore_status(keyfile::delete_key(job_date(), job_date_key(r)));
        }
        if (nos_added) {
            base::ignore_status(keyfile::delete_key(job_nos(), code));
        }
        base::ignore_status(keyfile::delete_record(job_ndx(), jobs_dat(), code));
    }
    return rc;
}

Status change_line(const JobRecord& old_r, const JobRecord& new_r) {
    if (job_code_of(old_r) != job_code_of(new_r)) {
        throw std::invalid_argument("change_line cannot change a job code");
    }
    // Only a line 0 has a date key; JobDate.KTB holds one key per job. The
    // new key goes in first and every step is undone when a later one fails,
    // so a failed change leaves the line, its keys and the history as they
    // were. Both months are posted, so a line of any status creates the
    // records of its old and new month. A line 0 that changes month takes
    // its job's priced continuation lines with it. The first failure is the
    // one reported, whatever the undoing meets.
    const bool first_line = line_number(new_r) == 0;
    const bool move_date = first_line && date_key_of(old_r) != date_key_of(new_r);
    std::string old_month = job_month_key(old_r);
    std::string new_month = job_month_key(new_r);
    std::vector<JobRecord> moved;
    if (!first_line) {
        if (const Status rc = month_of_job(new_r, new_month); rc != Status::kOk) return rc;
        old_month = new_month;
    } else if (old_month != new_month) {
        if (const Status rc = priced_lines_of(job_number_of_line(new_r), moved); rc != Status::kOk) return rc;
    }
    std::vector<Posting> postings;
    bool in_range = add_move(postings, line_posting(old_r, old_month), line_posting(new_r, new_month));
    for (const JobRecord& r : moved) {
        in_range = in_range && add_move(postings, line_posting(r, old_month), line_posting(r, new_month));
    }
    if (!in_range) return Status::kHistoryOverflow;
    if (const Status marked = mark_unflushed(); marked != Status::kOk) {
        return marked;
    }
    Status rc = move_date ? keyfile::add_key(job_date(), jobs_dat(), job_date_key(new_r)) : Status::kOk;
    if (rc != Status::kOk) {
        return rc;
    }
    rc = post_all(postings);
    if (rc == Status::kOk) {
        rc = keyfile::update_record(jobs_dat(), encode_job(new_r));
        if (rc != Status::kOk) {
            for (auto p = postings.rbegin(); p != postings.rend(); ++p) {
                base::ignore_status(post_reversed(*p));
            }
        }
    }
    if (rc != Status::kOk) {
        if (move_date) {
            base::ignore_status(keyfile::delete_key(job_date(), job_date_key(new_r)));
        }
        return rc;
    }
    return move_date ? keyfile::delete_key(job_date(), job_date_key(old_r)) : Status::kOk;
}

Status delete_job(const std::string& job_number, const DeleteOptions& options) {
    const std::string number = job_number.substr(0, 6);
    // The job's first line on file: its line 0, or for a job that lost it
    // (a file written by hand or by an older close-out) a continuation line.
    std::string key = number + "0";
    JobRecord r;
    Status rc = keyfiles::step_line(LineStep::kAtOrAfter, key, r);
    if (rc == Status::kEndOfIndex || (rc == Status::kOk && job_number_of_line(r) != number)) {
        rc = Status::kNotFound;
    }
    if (rc != Status::kOk) {
        return rc;
    }
    const std::string month = job_month_key(r);
    const bool has_first_line = line_number(r) == 0;
    // A recovery after a stop part way finishes the delete.
    if (rc = mark_job_delete(number); rc != Status::kOk) {
        return rc;
    }
    while (rc == Status::kOk && job_number_of_line(r) == number) {
        if (!options.keep_history && counts_in_history(r.status)) {
            const Posting p = line_posting(r, has_first_line ? month : job_month_key(r));
            if (rc = post_reversed(p); rc != Status::kOk) {
                return rc;
            }
        }
        const std::string code = job_code_of(r);
        for (const auto& [index, index_key] :
             {std::pair{job_nos(), code}, std::pair{job_date(), job_date_key(r)}}) {
            if (const Status k = keyfile::delete_key(index, index_key); k != Status::kOk && !missing(k)) {
                return k;
            }
        }
        if (rc = keyfile::delete_record(job_ndx(), jobs_dat(), code); rc != Status::kOk) {
            return rc;
        }
        // The next line on from the deleted key, whatever position the
        // deletion left.
        key = code;
        rc = keyfiles::step_line(LineStep::kAtOrAfter, key, r);
    }
    // The deletion reached the last line, or emptied the file.
    return rc == Status::kOk || rc == Status::kEndOfIndex || rc == Status::kEmptyIndex ? Status::kOk : rc;
}

// Rewrites the record only: no key is moved and nothing is posted. A change of date, status or bid
// belongs in change_line, or the date index and the month totals would no longer match the line.
Status update_line(const JobRecord& r) {
    if (const Status marked = mark_unflushed(); marked != Status::kOk) {
        return marked;
    }
    return keyfile::update_record(jobs_dat(), encode_job(r));
}

Status read_history(const std::string& month_key, HistoryRecord& out) {
    std::string rec(kHistoryRecordSize, ' ');
    const Status rc = keyfile::find_equal(ytd_ndx(), ytd_dat(), padded_text(month_key, kMonthKeySize), rec);
    if (rc == Status::kOk) {
        out = decode_history(rec);
    }
    return rc;
}

Status post_history(const Posting& p) {
    HistoryRecord r;
    const Status rc = keyfiles::read_history(p.month_key, r);
    const bool found = rc == Status::kOk;
    if (!found && !missing(rc)) {
        return rc;
    }
    if (!found) {
        r = empty_history(p.month_key);
    }
    if (!apply_posting(r, p)) {
        return Status::kHistoryOverflow;
    }
    if (const Status marked = mark_unflushed(); marked != Status::kOk) {
        return marked;
    }
    return found ? keyfile::update_record(ytd_dat(), encode_history(r))
                 : keyfile::add_record(ytd_ndx(), ytd_dat(), r.month_key, encode_history(r));
}

Status count_jobs_and_lines(std::int32_t& jobs, std::int32_t& lines) {
    int length = 0;
    int handle = 0;
    Status rc = keyfile::index_info(job_nos(), length, jobs, handle);
    if (rc == Status::kOk) {
        rc = keyfile::data_info(jobs_dat(), length, lines, handle);
    }
    return rc;
}

}  // namespace keyfiles

void refresh_record_counts() {
    // If either count fails, both are zeroed, so that a new figure is not shown beside an old one.
    if (count_jobs_and_lines(record_counts.jobs, record_counts.lines) != Status::kOk) {
        record_counts = {};
    }
}

}  // namespace data
