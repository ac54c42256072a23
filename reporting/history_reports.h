#pragma once
// What the two reports over the bid history (the Daily Activity report and
// the Summarized Monthly Bid Sheet) share: months of a year, the history of
// a month, and the sums of the four counted statuses.
#include <array>
#include <cstdint>

#include "base/money.h"
#include "base/status.h"
#include "data/history_record.h"

namespace reporting {

struct MonthOfYear {
    int month = 0;
    int year = 0;
    bool operator==(const MonthOfYear&) const = default;
};

// YTD.KTB holds at least one record.
bool history_on_file();

// The month's history record; all zero when it has none or cannot be read,
// the first read that failed kept in failure (a month not on file is none).
data::HistoryRecord month_history(const MonthOfYear& month, base::Status& failure);

// Counts and totals of the statuses "Y", "N", "P" and "C" (record order),
// summed exactly.
struct HistorySums {
    std::array<std::int32_t, 4> counts{};
    std::array<base::Money, 4> totals{};
};
void add_history(HistorySums& sums, const data::HistoryRecord& month);
HistorySums add_sums(const HistorySums& a, const HistorySums& b);
// The four statuses by letter.
std::int32_t count_of(const HistorySums& sums, char status);
base::Money total_of(const HistorySums& sums, char status);
std::int32_t job_count(const HistorySums& sums);  // Y + C + N + P
base::Money all_jobs_total(const HistorySums& sums);

// The fiscal year that today lies in, by the configured rule.
int fiscal_year_of_date(int month, int year);
// The calendar year of month `month` of fiscal year `fiscal_year`.
int calendar_year_in(int fiscal_year, int month);

}  // namespace reporting
