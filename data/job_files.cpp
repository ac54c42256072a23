#include "data/job_files.h"

#include <filesystem>
#include <stdexcept>

#include "data/job_keys.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "base/status.h"
#include "os/access_checks.h"
#include "os/file_services.h"

namespace core {

const std::array<FileSpec, 6> job_file_specs = {{
    {"Jobs.KTB", true, static_cast<int>(job_record_size), 0, 0},
    {"JobNdx.KTB", false, static_cast<int>(job_ndx_key_size), 0, 1},
    {"JobNos.KTB", false, static_cast<int>(job_ndx_key_size), 0, 2},
    {"JobDate.KTB", false, static_cast<int>(job_date_key_size), 0, 3},
    {"YTD.KTB", true, static_cast<int>(history_record_size), 1, 0},
    {"YTDndx.KTB", false, static_cast<int>(month_key_size), 1, 1},
}};

namespace {

constexpr int open_mode = 18;

int jobs_dat() { return FileHandle[0][0]; }
int job_ndx() { return FileHandle[0][1]; }
int job_nos() { return FileHandle[0][2]; }
int job_date() { return FileHandle[0][3]; }
int ytd_dat() { return FileHandle[1][0]; }
int ytd_ndx() { return FileHandle[1][1]; }

bool missing(int status) {
    return status == ndx::kNotFound || status == ndx::kEmptyIndex;
}

int close_spec(const FileSpec& f) {
    const int n = FileHandle[f.set][f.entry];
    return f.data ? ndx::CLOSEDAT(n) : ndx::CLOSENDX(n);
}

// Creates the file when it is missing; created tells whether it was.
int create_if_missing(const FileSpec& f, bool& created) {
    const int rc = f.data ? ndx::MAKEDAT(f.name, f.length) : ndx::MAKENDX(f.name, f.length);
    created = rc == 0;
    return rc == ndx::kFileExists ? 0 : rc;
}

int open_spec(const FileSpec& f) {
    const int n = f.data ? ndx::FREEDAT() : ndx::FREENDX();
    if (n < 0) {
        return ndx::kBadFileNumber;
    }
    const int rc = f.data ? ndx::OPENDAT(f.name, n, open_mode) : ndx::OPENNDX(f.name, n, open_mode);
    if (rc != 0) {
        return rc;
    }
    // A file of another length would have its keys or records cut.
    int length = 0;
    std::int32_t count = 0;
    int handle = 0;
    f.data ? ndx::DATINFO(n, length, count, handle) : ndx::NDXINFO(n, length, count, handle);
    if (length != f.length) {
        f.data ? ndx::CLOSEDAT(n) : ndx::CLOSENDX(n);
        return f.data ? ndx::kBadRecordLength : ndx::kBadKeyLength;
    }
    FileHandle[f.set][f.entry] = static_cast<std::int16_t>(n);
    return 0;
}

// Denied is either another program's lock or the permissions of the file,
// or of its directory when the file is still to be made. Empty for the lock.
std::string write_denial_of(const std::string& name) {
    std::string host;
    if (platform::dos::resolve_path(name, host) != platform::dos::kOk) return "";
    if (const os::WriteCheck file = os::check_write(host); file.access != os::WriteAccess::kFailed) {
        return os::write_denial(file);
    }
    const os::WriteCheck dir = os::check_write(std::filesystem::path(host).parent_path().string());
    return dir.access == os::WriteAccess::kFailed ? "" : os::write_denial(dir, "its directory");
}

// Posts unless the line contributes nothing.
int post_contribution(const Posting& p) {
    return counts_in_history(p.status) ? post_history(p) : 0;
}

int post_reversed(const Posting& p) {
    const auto r = reversed(p);
    return r ? post_history(*r) : history_overflow;
}

}  // namespace

OpenResult open_job_files(bool create_missing) {
    OpenResult out;
    std::size_t opened = 0;
    for (const FileSpec& f : job_file_specs) {
        bool created = false;
        out.status = create_missing ? create_if_missing(f, created) : 0;
        if (out.status == 0) {
            out.status = open_spec(f);
        }
        if (out.status != 0) {
            out.failed_file = f.name;
            for (std::size_t i = 0; i < opened; ++i) {
                close_spec(job_file_specs[i]);
            }
            return out;
        }
        ++opened;
        if (created) {
            out.created.push_back(f.name);
            out.job_index_created = out.job_index_created || (f.set == 0 && !f.data);
        }
    }
    return out;
}

std::string open_failure_text(const OpenResult& r) {
    std::string why;
    if (r.status == platform::dos::kAccessDenied) {
        const std::string denial = write_denial_of(r.failed_file);
        why = ": " + (denial.empty() ? "it is in use by another program" : denial);
    } else if (r.status == ndx::kBadKeyLength || r.status == ndx::kBadRecordLength) {
        why = ": its key or record length is not the one this file has in the program";
    }
    return r.failed_file + " could not be opened (error " + std::to_string(r.status) + why + ")";
}

int close_job_files() {
    int first = 0;
    for (const FileSpec& f : job_file_specs) {
        const int rc = close_spec(f);
        if (first == 0) {
            first = rc;
        }
    }
    return first;
}

int read_line(const std::string& code, JobRecord& out) {
    std::string rec(job_record_size, ' ');
    const int rc = ndx::GETEQ(job_ndx(), jobs_dat(), padded_text(code, job_ndx_key_size), rec);
    if (rc == 0) {
        out = decode_job(rec);
    }
    return rc;
}

int step_line(LineStep step, std::string& key, JobRecord& out) {
    std::string rec(job_record_size, ' ');
    int rc = 0;
    switch (step) {
        case LineStep::first: rc = ndx::GETFIRST(job_ndx(), jobs_dat(), key, rec); break;
        case LineStep::next: rc = ndx::GETNEXT(job_ndx(), jobs_dat(), key, rec); break;
        case LineStep::prev: rc = ndx::GETPREV(job_ndx(), jobs_dat(), key, rec); break;
        case LineStep::last: rc = ndx::GETLAST(job_ndx(), jobs_dat(), key, rec); break;
        case LineStep::ge:
            key = padded_text(key, job_ndx_key_size);
            rc = ndx::GETGE(job_ndx(), jobs_dat(), key, rec);
            break;
    }
    if (rc == 0) {
        out = decode_job(rec);
    }
    return rc;
}

int add_line(const JobRecord& r) {
    const std::string code = JobCode(r);
    int rc = ndx::ADDREC(job_ndx(), jobs_dat(), code, encode_job(r));
    if (rc != 0) {
        return rc;
    }
    bool nos_added = false;
    bool date_added = false;
    if (line_number(r) == 0) {
        rc = ndx::ADDKEY(job_nos(), jobs_dat(), code);
        nos_added = rc == 0;
        if (rc == 0) {
            rc = ndx::ADDKEY(job_date(), jobs_dat(), job_date_key(r));
            date_added = rc == 0;
        }
    }
    if (rc == 0) {
        rc = post_contribution(line_posting(r));
    }
    // A line that cannot be keyed or posted in full is taken out again, so
    // the indexes and the history never disagree with the lines.
    if (rc != 0) {
        if (date_added) {
            ndx::DELKEY(job_date(), job_date_key(r));
        }
        if (nos_added) {
            ndx::DELKEY(job_nos(), code);
        }
        ndx::DELREC(job_ndx(), jobs_dat(), code);
    }
    return rc;
}

int change_line(const JobRecord& old_r, const JobRecord& new_r) {
    if (JobCode(old_r) != JobCode(new_r)) {
        throw std::invalid_argument("change_line cannot change a job code");
    }
    // Only a line 0 has a date key; JobDate.KTB holds one key per job. The
    // new key goes in first and every step is undone when a later one fails,
    // so a failed change leaves the line, its keys and the history as they
    // were. Both months are posted, so a line of any status creates the
    // records of its old and new month.
    const bool move_date = line_number(new_r) == 0 && DateKey(old_r) != DateKey(new_r);
    int rc = move_date ? ndx::ADDKEY(job_date(), jobs_dat(), job_date_key(new_r)) : 0;
    if (rc != 0) {
        return rc;
    }
    const Posting old_p = line_posting(old_r);
    const Posting new_p = line_posting(new_r);
    rc = post_reversed(old_p);
    if (rc == 0) {
        rc = post_history(new_p);
        if (rc == 0) {
            rc = ndx::UPDREC(jobs_dat(), encode_job(new_r));
            if (rc != 0) {
                post_reversed(new_p);
            }
        }
        if (rc != 0) {
            post_history(old_p);
        }
    }
    if (rc != 0) {
        if (move_date) {
            ndx::DELKEY(job_date(), job_date_key(new_r));
        }
        return rc;
    }
    return move_date ? ndx::DELKEY(job_date(), job_date_key(old_r)) : 0;
}

int delete_job(const std::string& job_number) {
    const std::string number = job_number.substr(0, 6);
    JobRecord r;
    int rc = read_line(number + "0", r);
    if (rc != 0) {
        return rc;
    }
    while (rc == 0 && JobCode(r).compare(0, 6, number) == 0) {
        if (counts_in_history(r.status)) {
            if (rc = post_reversed(line_posting(r)); rc != 0) {
                return rc;
            }
        }
        const std::string code = JobCode(r);
        for (const auto& [ndx, key] : {std::pair{job_nos(), code}, std::pair{job_date(), job_date_key(r)}}) {
            if (const int k = ndx::DELKEY(ndx, key); k != 0 && !missing(k)) {
                return k;
            }
        }
        if (rc = ndx::DELREC(job_ndx(), jobs_dat(), code); rc != 0) {
            return rc;
        }
        // The next line on from the deleted key, whatever position the
        // deletion left.
        std::string key = code;
        rc = step_line(LineStep::ge, key, r);
    }
    // The deletion reached the last line, or emptied the file.
    return rc == 0 || rc == ndx::kEndOfIndex || rc == ndx::kEmptyIndex ? 0 : rc;
}

int read_history(const std::string& month_key, HistoryRecord& out) {
    std::string rec(history_record_size, ' ');
    const int rc = ndx::GETEQ(ytd_ndx(), ytd_dat(), padded_text(month_key, month_key_size), rec);
    if (rc == 0) {
        out = decode_history(rec);
    }
    return rc;
}

int post_history(const Posting& p) {
    HistoryRecord r;
    int rc = read_history(p.month_key, r);
    const bool found = rc == 0;
    if (!found && !missing(rc)) {
        return rc;
    }
    if (!found) {
        r = empty_history(p.month_key);
    }
    if (!apply_posting(r, p)) {
        return history_overflow;
    }
    return found ? ndx::UPDREC(ytd_dat(), encode_history(r))
                 : ndx::ADDREC(ytd_ndx(), ytd_dat(), r.month_key, encode_history(r));
}

int count_jobs_and_lines(std::int32_t& jobs, std::int32_t& lines) {
    int length = 0;
    int handle = 0;
    int rc = ndx::NDXINFO(job_nos(), length, jobs, handle);
    if (rc == 0) {
        rc = ndx::DATINFO(jobs_dat(), length, lines, handle);
    }
    return rc;
}

void refresh_record_counts() {
    if (count_jobs_and_lines(RecordCount[0][2], RecordCount[0][0]) != 0) {
        RecordCount[0][2] = 0;
        RecordCount[0][0] = 0;
    }
}

}  // namespace core
