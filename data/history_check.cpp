#include "data/history_check.h"

#include "data/job_keys.h"

namespace data {

namespace {

std::string describe(const StatusTotal& t) {
    return std::to_string(t.count) + " job(s), " + base::money_text(t.amount, 2);
}

}  // namespace

bool add_line_to_history(MonthHistory& months, const JobRecord& r) {
    const Posting p = line_posting(r);
    if (!counts_in_history(p.status)) {
        return true;
    }
    const std::string key = padded_text(p.month_key, kMonthKeySize);
    auto [it, added] = months.try_emplace(key, empty_history(key));
    return apply_posting(it->second, p);
}

std::map<std::string, HistoryRecord> history_of_lines(const std::vector<JobRecord>& lines,
                                                      std::vector<std::string>& problems) {
    MonthHistory out;
    for (const JobRecord& r : lines) {
        if (!add_line_to_history(out, r)) {
            problems.push_back("month \"" + padded_text(posting_month_key(r), kMonthKeySize) +
                               "\": the totals of the job lines overflow at line " + job_code_of(r));
        }
    }
    return out;
}

std::vector<std::string> compare_history(const std::map<std::string, HistoryRecord>& expected,
                                         const std::vector<HistoryRecord>& stored) {
    std::vector<std::string> out;
    std::map<std::string, const HistoryRecord*> seen;
    for (const HistoryRecord& h : stored) {
        if (!seen.emplace(h.month_key, &h).second) {
            out.push_back("YTD.KTB: month \"" + h.month_key + "\" is stored twice");
        }
    }
    for (const auto& [key, want] : expected) {
        const auto it = seen.find(key);
        if (it == seen.end()) {
            out.push_back("YTD.KTB: month \"" + key + "\" is missing");
            continue;
        }
        for (std::size_t i = 0; i < kHistoryStatuses.size(); ++i) {
            const StatusTotal& have = it->second->totals[i];
            if (have != want.totals[i]) {
                out.push_back("YTD.KTB: month \"" + key + "\" status " + kHistoryStatuses[i] + " holds " +
                              describe(have) + ", the job lines give " + describe(want.totals[i]));
            }
        }
    }
    for (const auto& [key, have] : seen) {
        if (!expected.contains(key) && !is_all_zero(*have)) {
            out.push_back("YTD.KTB: month \"" + key + "\" holds totals but no job line is posted there");
        }
    }
    return out;
}

}  // namespace data
