#pragma once
// The Job Status report: the jobs of one fiscal year whose status is tagged,
// in bid-date order (one walk of JobDate.KTB), grouped by month with a
// breakdown by status and a subtotal per month, then the year's breakdown
// and the grand total. Numbered pages of the configured lines (20 on the
// screen); Esc is polled before every line.
#include <array>
#include <string>

#include "reporting/report_frame.h"

namespace reporting {

inline constexpr std::string_view kJobStatusTitle = "Job Status Report";
inline constexpr int kJobStatusScreenLines = 20;

// The statuses in the report's order, as the tagging list offers them.
inline constexpr std::array<char, 5> kReportStatuses = {'L', 'P', 'N', 'Y', 'C'};

struct JobStatusOptions {
    std::array<bool, 5> tagged{};  // in kReportStatuses order
    int fiscal_year = 0;
};

// "All jobs" when all five are tagged, else "Jobs with status" and a blank
// and the letter of each tagged status.
std::string selection_text(const std::array<bool, 5>& tagged);

// Writes the report on the setting's device; the caller waits on the screen
// after it.
ReportOutcome write_job_status_report(const ReportSetting& setting, const JobStatusOptions& options);

}  // namespace reporting
