#pragma once
// A model of the job files for the screen tests: the lines in code order,
// the JobNos and JobDate keys and the monthly history, kept by the same
// posting rule as the record operations, with a current position like the
// index manager's, and failures that a test can ask for.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/history_record.h"
#include "jobs/job_store.h"

namespace jobs_test {

struct ModelFiles {
    std::map<std::string, data::JobRecord> lines;
    std::set<std::string> job_nos;
    std::set<std::string> job_dates;
    std::map<std::string, data::HistoryRecord> history;
    std::string position;  // code of the current line, "" for none
    int writes = 0;        // record operations that changed the files
    int status_paints = 0;
    base::Status fail_writes =
        base::Status::kOk;       // when not kOk, the next record operation returns it and changes nothing
    std::string fail_read_code;  // the next get_eq of this code returns fail_read_status
    base::Status fail_read_status = base::Status::kOk;
    std::multiset<std::string> locks_held;  // the job numbers locked for editing now
    std::vector<std::string> locks_taken;   // every job lock taken, in order

    // Puts a line in as the add operation would.
    void add(const data::JobRecord& r);
    jobs::JobFiles files();
};

// A line with the given code, description, status, bid (in currency units)
// and date.
data::JobRecord line(const std::string& code, const std::string& description, char status = ' ',
                     double bid = 0, int month = 0, int day = 0, int year = 0);

}  // namespace jobs_test
