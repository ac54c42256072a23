/*
 * Works out from the job lines what each month of the history should hold, and compares that with
 * the stored records. history_of_lines sorts the lines and walks them through add_walked_line,
 * which settles the month of each and has it posted; compare_history then sets such a result
 * against what is stored. The walk keeps its place in WalkedHistory, so lines must come in
 * job-code order. Overflows and differences are collected as text and do not stop the work.
 */
#include "data/history_check.h"

#include <algorithm>

#include "data/job_keys.h"

namespace data {

namespace {

std::string describe(const StatusTotal& t) {
    return std::to_string(t.count) + " job(s), " + base::money_text(t.amount, 2);
}

// What the lines give plus what some further lines posted: no count is
// below the lines' own. A total may differ with its count unchanged, as a
// priced continuation line posts money without counting a job.
bool holds_removed_lines(const HistoryRecord& have, const HistoryRecord& want) {
    for (std::size_t i = 0; i < kHistoryStatuses.size(); ++i) {
        if (have.totals[i].count < want.totals[i].count) return false;
    }
    return true;
}

// add_line_to_history, with an overflow told in problems.
void add_line_or_tell(MonthHistory& months, const JobRecord& r, const std::string& job_month,
                      std::vector<std::string>& problems) {
    if (!add_line_to_history(months, r, job_month)) {
        problems.push_back("month \"" + padded_text(job_month, kMonthKeySize) +
                           "\": the totals of the job lines overflow at line " + job_code_of(r));
    }
}

}  // namespace

bool add_line_to_history(MonthHistory& months, const JobRecord& r, const std::string& job_month) {
    const Posting p = line_posting(r, job_month);
    // A status the history does not count is no failure: false is left to mean that a total
    // overflowed.
    if (!counts_in_history(p.status)) {
        return true;
    }
    const std::string key = padded_text(p.month_key, kMonthKeySize);
    // Starts an empty record on the month's first line and finds the same one again after that.
    // The key is padded because compare_history looks it up among the stored month_key values.
    auto [it, added] = months.try_emplace(key, empty_history(key));
    return apply_posting(it->second, p);
}

bool add_walked_line(WalkedHistory& h, const JobRecord& r, std::vector<std::string>& problems) {
    const std::string job = job_number_of_line(r);
    if (line_number(r) == 0) {
        h.job = job;
        h.month = job_month_key(r);
    }
    const bool follows = job == h.job;
    add_line_or_tell(h.months, r, follows ? h.month : job_month_key(r), problems);
    return follows;
}

std::map<std::string, HistoryRecord> history_of_lines(std::vector<JobRecord> lines,
                                                      std::vector<std::string>& problems) {
    // In job-code order a job's line 0 comes before its other lines.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const JobRecord& a, const JobRecord& b) { return job_code_of(a) < job_code_of(b); });
    WalkedHistory h;
    for (const JobRecord& r : lines) add_walked_line(h, r, problems);
    return h.months;
}

HistoryComparison compare_history(const std::map<std::string, HistoryRecord>& expected,
                                  const std::vector<HistoryRecord>& stored, HistoryRule rule) {
    HistoryComparison out;
    std::map<std::string, const HistoryRecord*> seen;
    for (const HistoryRecord& h : stored) {
        // The first record of a month is the one compared; a second is only reported.
        if (!seen.emplace(h.month_key, &h).second) {
            out.differences.push_back("YTD.KTB: month \"" + h.month_key + "\" is stored twice");
        }
    }
    // Besides its answer this notes the month in kept_months, so it must be asked only once the
    // records are known to differ.
    const auto kept = [&](const HistoryRecord& have, const HistoryRecord& want) {
        if (rule != HistoryRule::kMayKeepRemovedLines || !holds_removed_lines(have, want)) return false;
        out.kept_months.push_back(have.month_key);
        return true;
    };
    for (const auto& [key, want] : expected) {
        const auto it = seen.find(key);
        if (it == seen.end()) {
            out.differences.push_back("YTD.KTB: month \"" + key + "\" is missing");
            continue;
        }
        const HistoryRecord& have = *it->second;
        if (have == want || kept(have, want)) continue;
        for (std::size_t i = 0; i < kHistoryStatuses.size(); ++i) {
            if (have.totals[i] != want.totals[i]) {
                out.differences.push_back("YTD.KTB: month \"" + key + "\" status " + kHistoryStatuses[i] +
                                          " holds " + describe(have.totals[i]) + ", the job lines give " +
                                          describe(want.totals[i]));
            }
        }
    }
    // Stored months that no job line posts to: one of zeros passes silently, and under
    // kMayKeepRemovedLines so does one with totals, noted as kept, unless a count is below zero.
    for (const auto& [key, have] : seen) {
        if (expected.contains(key) || is_all_zero(*have) || kept(*have, empty_history(key))) continue;
        out.differences.push_back("YTD.KTB: month \"" + key +
                                  "\" holds totals but no job line is posted there");
    }
    // Both loops above add months, each in its own key order, so the joined list needs sorting.
    std::sort(out.kept_months.begin(), out.kept_months.end());
    return out;
}

}  // namespace data
