#pragma once
// The history as the job lines give it, and its comparison with YTD.KTB.
#include <map>
#include <string>
#include <vector>

#include "data/history_record.h"
#include "data/job_record.h"

namespace data {

using MonthHistory = std::map<std::string, HistoryRecord>;  // month key, blank-padded to 4

// Adds what one line contributes by the one history rule under its job's
// month key (a month record only for a line that counts); false when a count
// or total would overflow, and the month is left as it was.
bool add_line_to_history(MonthHistory& months, const JobRecord& r, const std::string& job_month);

// The history summed as job lines come in job-code order, so that a job's
// line 0 comes before its other lines and no line needs keeping.
struct WalkedHistory {
    MonthHistory months;
    std::string job;    // the job number of the last line 0 added
    std::string month;  // its month key
};

// Adds a line met in job-code order under its job's month; false when the
// line is a continuation line whose job has no line 0 before it (posted
// under its own month key then). An overflow is told in problems.
bool add_walked_line(WalkedHistory& h, const JobRecord& r, std::vector<std::string>& problems);

// Month key (blank-padded to 4) -> record, summed by the one history rule.
// The lines may come in any order: each is posted under the month of its
// job's line 0 among them. A total that overflows is reported in problems.
std::map<std::string, HistoryRecord> history_of_lines(std::vector<JobRecord> lines,
                                                      std::vector<std::string>& problems);

enum class HistoryRule {
    kExact,
    // A month may also hold what lines removed with their history kept (the
    // year-end close-out) posted: in each status at least the lines' count,
    // and any total.
    kMayKeepRemovedLines,
};

struct HistoryComparison {
    std::vector<std::string> differences;  // one message per difference
    std::vector<std::string> kept_months;  // kMayKeepRemovedLines: months holding more, in key order
};

// A stored all-zero month that no line needs is no difference: changing an
// "L" line creates one.
HistoryComparison compare_history(const std::map<std::string, HistoryRecord>& expected,
                                  const std::vector<HistoryRecord>& stored,
                                  HistoryRule rule = HistoryRule::kExact);

}  // namespace data
