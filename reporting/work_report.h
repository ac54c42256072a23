#pragma once
// The Work On-hand / Completed report: 210 columns of money figures of the
// jobs under way ("Y"), of those completed ("C") in a fiscal year, or of
// both, in job-number order with their continuation lines, the column totals
// and, for both, the totals and shares of the two groups. It is printed
// with the 210-column font: the caller holds a WideReportFont (data/config.h)
// from before the questions to the end of the run, which makes active_font
// the wide font and puts it back however the run ends. Pages of the
// configured lines less 5; Esc is polled before every line.
#include <string>

#include "data/job_record.h"
#include "reporting/report_frame.h"

namespace reporting {

enum class WorkReportType { kOnHand = 1, kCompleted = 2, kCombined = 3 };

struct WorkReportOptions {
    WorkReportType type = WorkReportType::kOnHand;
    int fiscal_year = 0;  // for kCompleted and kCombined
};

// "Work In Progress Report", "Work Completed Report" or "Work Completed &
// In Progress Report": the title of the printing notice.
std::string work_report_title(WorkReportType type);
// The title the pages carry: for kCompleted and kCombined followed by the
// fiscal year and its months (work_fiscal_year_text).
std::string work_report_page_title(const WorkReportOptions& options);
// " for FY 1994 (7/1993 to 7/1994)" for kCompleted and kCombined, else "".
std::string work_fiscal_year_text(const WorkReportOptions& options);
// The type asks which fiscal year.
bool asks_fiscal_year(WorkReportType type);

// The lines a type takes (the WIP schedule asks the same questions): a
// status in its set, and for "C" a date in the fiscal year; a "Y" line is
// taken whatever its date, a line with a blank status never on its own.
struct WorkSelection {
    std::string status_set{};  // "Y", "C" or "YC"
    int first_month = 1;
    int first_year = 0;  // the calendar year the fiscal year begins in
};
WorkSelection work_selection(const WorkReportOptions& options);
bool takes_line(const WorkSelection& selection, const data::JobRecord& line);

// The pitch of the active (wide) font: its effective pitch with the size
// chosen for the 210-column slot; 0 when it has none.
int wide_report_pitch();

// Writes the report on the setting's device (the configured printer's port
// from the menu).
ReportOutcome write_work_report(const ReportSetting& setting, const WorkReportOptions& options);

}  // namespace reporting
