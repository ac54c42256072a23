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

#include "data/job_record.h"

namespace jobs {

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusNotFound = 200;

struct JobFiles {
    // Positioning reads: each makes the line found the current one and
    // copies it into the record.
    std::function<int(core::JobRecord&)> get_first;               // GETFIRST
    std::function<int(core::JobRecord&)> get_last;                // GETLAST
    std::function<int(core::JobRecord&)> get_next;                // GETNEXT after the current line
    std::function<int(core::JobRecord&)> get_prev;                // GETPREV before the current line
    std::function<int(const std::string&, core::JobRecord&)> get_ge;  // GETGE: first code >= key
    std::function<int(const std::string&, core::JobRecord&)> get_eq;  // GETEQ: that code
    // Key look-ups on JobNdx.KTB that read no record.
    std::function<int(std::string&)> last_key;                    // LASTKEY: the highest code
    std::function<int(const std::string&)> find_key;              // FINDKEY: 0 when the code is there
    std::function<int(const std::string&, std::string&)> next_key;  // NEXTKEY: the code after a code
    // Lines in Jobs.KTB (DATINFO) and jobs in JobNos.KTB (NDXINFO).
    std::function<std::int32_t()> line_count;
    std::function<std::int32_t()> job_count;
    // The record operations: add a line, change a line read before (old is
    // how it was read), delete a job with all its lines given its six-
    // character number, and rewrite a line alone (UPDREC: no keys, no
    // history).
    std::function<int(const core::JobRecord&)> add_line;
    std::function<int(const core::JobRecord& old, const core::JobRecord& now)> change_line;
    std::function<int(const std::string& job_number)> delete_job;
    std::function<int(const core::JobRecord&)> update_record;
    // Repaints the status lines of the menu loop (rows 24 and 25).
    std::function<void()> status_lines;
};

}  // namespace jobs
