/*
 * Carries a whole job book between the six key files and a JobBook in memory, and makes a copy of
 * Jobs.KTB from whichever store is installed. Reading a directory opens its files read only,
 * audits them and then collects lines and months. Writing adds the lines, rebuilds, and posts the
 * history that the lines do not account for. The open files are reached through the shared
 * job_file_numbers, so the steps depend on what is open at the time.
 */
#include "data/job_book_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "data/job_book_audit.h"
#include "data/job_file_handles.h"
#include "data/job_files.h"
#include "data/keyfile_store.h"
#include "data/rebuild.h"
#include "keyfile/key_operations.h"
#include "os/copy_file.h"
#include "os/file_services.h"
#include "os/name_match.h"
#include "os/scratch_dir.h"

namespace data {

namespace {

using base::Status;

constexpr const char* kJobsName = "Jobs.KTB";

std::string error_text(const char* what, Status rc) {
    return std::string(what) + " (error " + base::to_string(rc) + ")";
}

// What the history holds beyond the lines on file (the postings of jobs a
// close-out removed) posted to the key files open.
Status post_the_rest(const JobBook& book) {
    for (const HistoryRecord& h : book.history) {
        HistoryRecord now = empty_history(h.month_key);
        // A month that no line on file created is not found; now then stays at zeros and the
        // book's whole total is posted.
        if (const Status read = keyfiles::read_history(h.month_key, now);
            read != Status::kOk && read != Status::kNotFound && read != Status::kEmptyIndex) {
            return read;
        }
        for (std::size_t i = 0; i < kHistoryStatuses.size(); ++i) {
            // If the book has 5 under "Y" and the files give 3, a count of 2 is posted, which
            // brings the month to 5.
            const int count = h.totals[i].count - now.totals[i].count;
            const base::Money amount{h.totals[i].amount.raw - now.totals[i].amount.raw};
            // Posting a zero difference would still create the record of a month not on file.
            if (count == 0 && amount.raw == 0) continue;
            if (const Status rc = keyfiles::post_history({h.month_key, kHistoryStatuses[i], amount, count});
                rc != Status::kOk) {
                return rc;
            }
        }
    }
    return Status::kOk;
}

}  // namespace

// Compares addresses: the installed store must be the key-file store object itself.
bool job_book_in_data_dir() { return &job_store() == &keyfile_store(); }

bool is_job_file(const std::string& name) {
    return std::any_of(kJobFileSpecs.begin(), kJobFileSpecs.end(),
                       [&name](const FileSpec& f) { return os::same_name(f.name, name); });
}

std::string read_job_files(JobBook& book) {
    const int index = job_file_numbers.job_codes;
    // The index gives job-code order, so each line keeps its record number for the sort into
    // record order below.
    std::vector<std::pair<std::int32_t, JobRecord>> numbered;
    std::string key;
    std::int32_t number = 0;
    Status rc = keyfile::last_key(index, key, number);
    for (; rc == Status::kOk; rc = keyfile::previous_key(index, key, number)) {
        std::string record;
        if (const Status read = keyfile::read_record(job_file_numbers.jobs, number, record);
            read != Status::kOk) {
            return error_text("Jobs.KTB could not be read", read);
        }
        numbered.emplace_back(number, decode_job(record));
    }
    // A backward walk ends at the top of the index, or at once when it is empty; any other status
    // is a failed read.
    if (rc != Status::kTopOfIndex && rc != Status::kEmptyIndex) {
        return error_text("JobNdx.KTB could not be read", rc);
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, r] : numbered) book.lines.push_back(std::move(r));
    std::string record;
    // Named directly instead of through job_store(), so the months come from the files even while
    // a database store is installed.
    const JobStore& files = keyfile_store();
    for (rc = files.step_walk(Walk::kHistoryMonths, LineStep::kFirst, key, record); rc == Status::kOk;
         rc = files.step_walk(Walk::kHistoryMonths, LineStep::kNext, key, record)) {
        book.history.push_back(decode_history(record));
    }
    if (rc != Status::kEndOfIndex && rc != Status::kEmptyIndex) {
        return error_text("YTD.KTB could not be read", rc);
    }
    return "";
}

std::string write_job_files(const JobBook& book) {
    const OpenResult opened = open_job_files();
    if (opened.status != Status::kOk) return open_failure_text(opened);
    Status rc = Status::kOk;
    for (const JobRecord& r : book.lines) {
        // A failed add only leaves the loop: the files must still be closed, and the add's error
        // is reported ahead of the close's.
        if (rc = keyfiles::add_line(r); rc != Status::kOk) break;
    }
    const Status closed = keyfiles::close_job_files();
    if (rc != Status::kOk || closed != Status::kOk) {
        return error_text("the job files could not be written", rc != Status::kOk ? rc : closed);
    }
    const RebuildResult rebuilt = rebuild_job_files({.mode = RebuildMode::kPack});
    if (rebuilt.status != Status::kOk) return rebuild_failure_text(rebuilt);
    // The rebuild's copy of the file it replaced is of no use here.
    std::error_code ec;
    // With an error code the removal does not throw, and a leftover copy does not fail the write.
    std::filesystem::remove(rebuilt.backup_name, ec);
    // What the lines account for is known only once the rebuild has made the history, so the files
    // are opened a second time for the rest.
    if (const OpenResult again = open_job_files({.create_missing = false}); again.status != Status::kOk) {
        return open_failure_text(again);
    }
    rc = post_the_rest(book);
    const Status done = keyfiles::close_job_files();
    if (rc != Status::kOk || done != Status::kOk) {
        return error_text("the history could not be written", rc != Status::kOk ? rc : done);
    }
    return "";
}

std::string write_job_files_of_database() {
    JobBook book;
    if (const std::string read = read_pg_snapshot(book); !read.empty()) {
        return "the database could not be read: " + read;
    }
    return write_job_files(book);
}

std::string read_job_files_of_dir(JobBook& book) {
    // Checked before the open, so that a missing file is named as missing.
    for (const FileSpec& f : kJobFileSpecs) {
        if (!os::file_exists(f.name)) return std::string(f.name) + " is missing";
    }
    const OpenResult opened = open_job_files({.create_missing = false, .read_only = true});
    if (opened.status != Status::kOk) return open_failure_text(opened);
    std::string why;
    // The audit comes first, so nothing from damaged files gets into book.
    if (const FileMismatch m = audit_open_job_files(); !m.file.empty()) {
        why = m.file + " is damaged: " + m.what;
    } else {
        why = read_job_files(book);
    }
    // Opened for reading only: closing writes nothing that could fail.
    base::ignore_status(keyfiles::close_job_files());
    return why;
}

Status copy_job_lines_file(const std::string& target) {
    // On the key files Jobs.KTB is already there to copy. Otherwise all six files are written in a
    // scratch directory and only Jobs.KTB is moved out.
    if (job_book_in_data_dir()) return os::copy_file(kJobsName, target);
    const os::ScratchDir scratch;
    if (scratch.status() != Status::kOk) return scratch.status();
    std::string why;
    if (const Status inside = scratch.run_inside("", [&why] { why = write_job_files_of_database(); });
        inside != Status::kOk) {
        return inside;
    }
    // run_inside's status does not carry a failed write, which shows only in why; its text is
    // reduced to a general failure here.
    if (!why.empty()) return Status::kGeneralFailure;
    return os::rename_file(scratch.name() + "\\" + kJobsName, target);
}

}  // namespace data
