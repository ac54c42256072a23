#pragma once
// What the two job screens need of the job files: a walk over the lines in
// JobNdx.KTB order, look-ups by code, the counts, and the record operations
// that keep the three indexes and the history in step. A plain record of
// procedures, so the screens run over the index manager in the program and
// over a model of the files in tests.
//
// Every procedure returns the index manager's status: 0 for success, 200 when
// a key is not there, 202/203 past either end of the index, other positive
// values for file errors the user may get past, negative ones for failures the
// program cannot get past.
#include <cstdint>
#include <functional>
#include <string>

#include "base/status.h"
#include "data/job_record.h"

namespace jobs {

inline constexpr base::Status kStatusOk = base::Status::kOk;
inline constexpr base::Status kStatusNotFound = base::Status::kNotFound;

struct JobFiles {
    // Positioning reads: each makes the line found the current one and
    // copies it into the record.
    std::function<base::Status(data::JobRecord&)> get_first;  // read_first
    std::function<base::Status(data::JobRecord&)> get_last;   // read_last
    std::function<base::Status(data::JobRecord&)> get_next;   // read_next after the current line
    std::function<base::Status(data::JobRecord&)> get_prev;   // read_previous before the current line
    std::function<base::Status(const std::string&, data::JobRecord&)>
        get_ge;  // find_at_or_after: first code >= key
    std::function<base::Status(const std::string&, data::JobRecord&)> get_eq;  // find_equal: that code
    // Key look-ups on JobNdx.KTB that read no record.
    std::function<base::Status(std::string&)> last_key;        // last_key: the highest code
    std::function<base::Status(const std::string&)> find_key;  // find_key: 0 when the code is there
    std::function<base::Status(const std::string&, std::string&)>
        next_key;  // next_key: the code after a code
    // Lines in Jobs.KTB (data_info) and jobs in JobNos.KTB (index_info).
    std::function<std::int32_t()> line_count;
    std::function<std::int32_t()> job_count;
    // The record operations: add a line, change a line read before (old is
    // how it was read), delete a job with all its lines given its six-
    // character number, and rewrite a line read before alone (update_record:
    // no keys, no history). A change or rewrite of a line that another
    // session changed or removed since it was read, and a delete of a job no
    // longer on file, return kChangedElsewhere and change nothing.
    std::function<base::Status(const data::JobRecord&)> add_line;
    std::function<base::Status(const data::JobRecord& old, const data::JobRecord& now)> change_line;
    std::function<base::Status(const std::string& job_number)> delete_job;
    std::function<base::Status(const data::JobRecord& old, const data::JobRecord& now)> update_record;
    // The lock of a job while its lines are edited, by its six-character
    // number: 0, or 5 (access denied) with who holds it in holder. Each
    // lock taken has its unlock.
    std::function<base::Status(const std::string& job_number, std::string& holder)> lock_job;
    std::function<void(const std::string& job_number)> unlock_job;
    // Repaints the status lines of the menu loop (rows 24 and 25).
    std::function<void()> status_lines;
    // Whether another session has saved since the last time asked, taking
    // what the job book has told; empty where nobody else saves.
    std::function<bool()> saved_elsewhere;
};

}  // namespace jobs
