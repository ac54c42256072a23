#pragma once
// The six job and history files and the record operations on them, all
// through the index manager:
//   Jobs.KTB     data,  109-byte job lines
//   JobNdx.KTB   index, 7-byte job code of every line
//   JobNos.KTB   index, 7-byte job code of every line 0 (one per job)
//   JobDate.KTB  index, 17-byte date_key_of + job_code_of of every line 0
//   YTD.KTB      data,  44-byte month records of bid history
//   YTDndx.KTB   index, 4-byte month key of every history record
// The record operations below go to the store installed (data/job_store.h):
// these key files by default, or a PostgreSQL server.
// The files are known by their numbers in job_file_numbers. Every operation
// returns the index manager's status (kOk, kNotFound, ...) or
// Status::kHistoryOverflow: a history count or total would leave its range,
// and nothing was written. The operations that write mark the directory as
// holding unflushed changes before their first write.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "data/history_record.h"
#include "data/job_file_handles.h"
#include "data/job_record.h"

namespace data {

enum class FileKind { kData, kIndex };

struct FileSpec {
    const char* name;
    FileKind kind;
    int length;                   // record or key length
    int JobFileNumbers::*number;  // where its number is kept
};
// In the order the files are opened.
extern const std::array<FileSpec, 6> kJobFileSpecs;

struct OpenResult {
    base::Status status = base::Status::kOk;
    std::string failed_file;           // the file whose creation or opening failed
    std::vector<std::string> created;  // files that were missing and were created
    bool job_index_created = false;    // the indexes must be rebuilt from Jobs.KTB
};

struct OpenOptions {
    bool create_missing = true;  // false: a missing file is a failure
    // Opened for reading only (mode 16: still kept from other programs);
    // nothing is ever written, not even the headers at close.
    bool read_only = false;
    // false: files whose counts do not agree are opened too (for a check
    // that reports every key on its own).
    bool check_counts = true;
    // Writes of a command go through the redo journal (Journal.LW); false
    // writes them through, marked as unflushed (a run without the journal).
    bool journal = true;
};

// 1. Creates what is missing and opens the six files in the current
// directory with mode 18. On a failure the files opened so far are closed;
// counts that do not agree (count_mismatch) are kCorruptIndex.
// A Jobs.KTB that is lost (below) is kFileNotFound, and nothing is created.
OpenResult open_job_files(const OpenOptions& options = {});
// Why open_job_files failed, for the user: "JobDate.KTB could not be opened
// (error 228)" and the like.
std::string open_failure_text(const OpenResult& r);

// A job file that does not fit the others, and how; an empty file name
// when they agree.
struct FileMismatch {
    std::string file;
    std::string what;  // "it holds 1260 keys for the 2000 lines of Jobs.KTB"
};
// Whether the six files' counts agree: one key in JobNdx.KTB per line of
// Jobs.KTB, one in JobDate.KTB per key of JobNos.KTB and no more of those
// than lines, one in YTDndx.KTB per record of YTD.KTB. counts are keys (no
// sentinel) or live records, in the order of kJobFileSpecs.
FileMismatch count_mismatch(const std::array<std::uint32_t, 6>& counts);

// Jobs.KTB missing while files made from its lines are there: the lines are
// lost, not new, and no empty Jobs.KTB may take their place. The files that
// are there, in the order they are opened; empty when Jobs.KTB is there too
// or nothing is.
std::vector<std::string> files_beside_lost_jobs();
// What to tell the user about them: restore Jobs.KTB, or remove them too.
std::string lost_jobs_text(const std::vector<std::string>& present);

// 2. Closes the six files, flushing first those written since their last
// flush, so that the mark of unflushed changes goes; the first failing
// status is returned.
[[nodiscard]] base::Status close_job_files();

// Makes a change durable: flushes (header written, one fsync each) every
// file written since its last flush and then removes the mark of unflushed
// changes (data/unflushed_marker.h). The record operations below write
// through without it; the command the user sees calls it before it shows
// the result. The first failing status is returned; the mark then stays.
[[nodiscard]] base::Status flush_job_files();

// 3. Reads a line by its job code; it becomes the data file's current record.
[[nodiscard]] base::Status read_line(const std::string& code, JobRecord& out);

// 4. Walks the lines in job-code order. key is in and out (the start for
// kAtOrAfter, the key found otherwise).
enum class LineStep { kFirst, kNext, kPrevious, kLast, kAtOrAfter };
[[nodiscard]] base::Status step_line(LineStep step, std::string& key, JobRecord& out);

// 5. Adds a line with its keys and posts it to the history.
[[nodiscard]] base::Status add_line(const JobRecord& r);
// 6. Rewrites the line last read (old_r as it was read, new_r with the same
// job code), moving its history and its date key. On a store shared by
// several sessions kChangedElsewhere when the line is no longer old_r.
[[nodiscard]] base::Status change_line(const JobRecord& old_r, const JobRecord& new_r);
// 7. Deletes every line of a job, given its six-character job number.
// The copy of Jobs.KTB the year-end close-out makes before it removes jobs.
inline constexpr const char* kCloseoutBackupName = "JOBS.BAK";
struct DeleteOptions {
    // The year-end close-out removes old jobs and keeps their bid history.
    bool keep_history = false;
};
[[nodiscard]] base::Status delete_job(const std::string& job_number, const DeleteOptions& options = {});
// Rewrites the line last read, its record alone (the Costs & Estimates
// figures): no key and no history changes.
[[nodiscard]] base::Status update_line(const JobRecord& r);
// 8. Reads the history record of a month key.
[[nodiscard]] base::Status read_history(const std::string& month_key, HistoryRecord& out);

// Adds a posting to its month's record, creating the record when missing.
[[nodiscard]] base::Status post_history(const Posting& p);

// Jobs on file (keys of JobNos.KTB) and lines on file (records of Jobs.KTB).
[[nodiscard]] base::Status count_jobs_and_lines(std::int32_t& jobs, std::int32_t& lines);
// record_counts from the files; both 0 when the files cannot tell.
void refresh_record_counts();

}  // namespace data
