/*
 * Turns the month history into the sums that the history reports print. month_history reads one
 * month, add_history adds it to a HistorySums, add_sums joins two of these, and the functions that
 * take a letter read the result. The arrays all follow the order of kHistoryStatuses, so a slot
 * means the same status in a record and in a sum.
 */
#include "reporting/history_reports.h"

#include <algorithm>
#include <stdexcept>

#include "base/status.h"
#include "data/config.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/job_store.h"
#include "reporting/report_frame.h"

namespace reporting {

using data::calendar_year_of;
using data::count_history_months;
using data::empty_history;
using data::fiscal_year_of;
using data::HistoryRecord;
using data::kHistoryStatuses;
using data::month_key_of;
using data::read_history;

namespace {

// A letter outside kHistoryStatuses throws instead of giving a slot, so count_of and total_of
// accept the counted letters only.
std::size_t status_slot(char status) {
    const auto* found = std::find(kHistoryStatuses.begin(), kHistoryStatuses.end(), status);
    if (found == kHistoryStatuses.end()) {
        throw std::invalid_argument("not a counted status");
    }
    return static_cast<std::size_t>(found - kHistoryStatuses.begin());
}

}  // namespace

// A count that fails gives false, the same answer as an empty file.
bool history_on_file() {
    std::int32_t records = 0;
    return count_history_months(records) == base::Status::kOk && records > 0;
}

HistoryRecord month_history(const MonthOfYear& month, base::Status& failure) {
    const std::string key = month_key_of(month.year, month.month);
    HistoryRecord record;
    const base::Status rc = read_history(key, record);
    if (rc == base::Status::kOk) return record;
    // Only the first real failure is kept, so the caller starts with kOk and can pass the same
    // variable for a run of months. A missing month is no failure and just adds zeros.
    if (rc != base::Status::kNotFound && !is_walk_end(rc) && failure == base::Status::kOk) failure = rc;
    return empty_history(key);
}

void add_history(HistorySums& sums, const HistoryRecord& month) {
    for (std::size_t i = 0; i < kHistoryStatuses.size(); ++i) {
        sums.counts[i] += month.totals[i].count;
        // The raw amounts are added directly, with no rounding between months.
        sums.totals[i].raw += month.totals[i].amount.raw;
    }
}

HistorySums add_sums(const HistorySums& a, const HistorySums& b) {
    HistorySums sum = a;
    for (std::size_t i = 0; i < kHistoryStatuses.size(); ++i) {
        sum.counts[i] += b.counts[i];
        sum.totals[i].raw += b.totals[i].raw;
    }
    return sum;
}

std::int32_t count_of(const HistorySums& sums, char status) { return sums.counts[status_slot(status)]; }

base::Money total_of(const HistorySums& sums, char status) { return sums.totals[status_slot(status)]; }

std::int32_t job_count(const HistorySums& sums) {
    return count_of(sums, 'Y') + count_of(sums, 'C') + count_of(sums, 'N') + count_of(sums, 'P');
}

base::Money all_jobs_total(const HistorySums& sums) {
    return base::Money{total_of(sums, 'C').raw + total_of(sums, 'Y').raw + total_of(sums, 'N').raw +
                       total_of(sums, 'P').raw};
}

// The data function takes the year first and this one the month. Both are plain ints, so the
// compiler does not notice a swap.
int fiscal_year_of_date(int month, int year) { return fiscal_year_of(year, month); }

int calendar_year_in(int fiscal_year, int month) { return calendar_year_of(fiscal_year, month); }

}  // namespace reporting
