#pragma once
// The six job and history files and the record operations on them, all
// through the index manager:
//   Jobs.KTB     data,  109-byte job lines
//   JobNdx.KTB   index, 7-byte job code of every line
//   JobNos.KTB   index, 7-byte job code of every line 0 (one per job)
//   JobDate.KTB  index, 17-byte DateKey + JobCode of every line 0
//   YTD.KTB      data,  44-byte month records of bid history
//   YTDndx.KTB   index, 4-byte month key of every history record
// The files are known by their numbers in FileHandle. Every operation
// returns the index manager's status (0 success, 200 key not found, ...) or
// history_overflow.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/history_record.h"
#include "data/job_record.h"
#include "data/job_file_handles.h"

namespace core {

// A history count or total would leave its range; nothing was written.
inline constexpr int history_overflow = 240;

struct FileSpec {
    const char* name;
    bool data;   // a data file, else an index file
    int length;  // record or key length
    int set;     // FileHandle set and entry
    int entry;
};
// In the order the files are opened.
extern const std::array<FileSpec, 6> job_file_specs;

struct OpenResult {
    int status = 0;
    std::string failed_file;           // the file whose creation or opening failed
    std::vector<std::string> created;  // files that were missing and were created
    bool job_index_created = false;    // the indexes must be rebuilt from Jobs.KTB
};

// 1. Creates what is missing (unless create_missing is false: a missing
// file is then a failure) and opens the six files in the current directory
// with mode 18. On a failure the files opened so far are closed.
OpenResult open_job_files(bool create_missing = true);
// Why open_job_files failed, for the user: "JobDate.KTB could not be opened
// (error 228)" and the like.
std::string open_failure_text(const OpenResult& r);
// 2. Closes the six files; the first failing status is returned.
int close_job_files();

// 3. Reads a line by its job code; it becomes the data file's current record.
int read_line(const std::string& code, JobRecord& out);

// 4. Walks the lines in job-code order. key is in and out (the start for
// ge, the key found otherwise).
enum class LineStep { first, next, prev, last, ge };
int step_line(LineStep step, std::string& key, JobRecord& out);

// 5. Adds a line with its keys and posts it to the history.
int add_line(const JobRecord& r);
// 6. Rewrites the line last read (old_r as it was read, new_r with the same
// job code), moving its history and its date key.
int change_line(const JobRecord& old_r, const JobRecord& new_r);
// 7. Deletes every line of a job, given its six-character job number.
int delete_job(const std::string& job_number);
// 8. Reads the history record of a month key.
int read_history(const std::string& month_key, HistoryRecord& out);

// Adds a posting to its month's record, creating the record when missing.
int post_history(const Posting& p);

// Jobs on file (keys of JobNos.KTB) and lines on file (records of Jobs.KTB).
int count_jobs_and_lines(std::int32_t& jobs, std::int32_t& lines);
// RecordCount[0][2] (jobs) and RecordCount[0][0] (lines) from the files;
// both 0 when the files cannot tell.
void refresh_record_counts();

}  // namespace core
