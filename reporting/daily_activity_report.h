#pragma once
// The Daily Activity report: the bids of a carry-over period, of the current
// month and of the two together, from the month history alone. The screen
// pauses once, between the carry-over and the current-period blocks; no key
// is polled while it writes.
#include "reporting/history_reports.h"
#include "reporting/report_frame.h"

namespace reporting {

inline constexpr std::string_view kDailyActivityTitle = "Daily Activity Report";
inline constexpr std::string_view kNoHistoryNote = "There is no history on which to report.";

struct CarryOverPeriod {
    MonthOfYear from{};
    MonthOfYear to{};
};

// The period the questions propose for today: from the first month of the
// current fiscal year to the month before today's (the first month when
// today is that month).
CarryOverPeriod proposed_carry_over_period(const ReportDate& today);

// Writes the report on the setting's device. The caller has made sure there
// is history (history_on_file) and waits on the screen after it.
ReportOutcome write_daily_activity_report(const ReportSetting& setting, const CarryOverPeriod& period);

}  // namespace reporting
