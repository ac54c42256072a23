#pragma once
// The WIP schedule: the jobs a Work report type takes (on hand, completed in
// a fiscal year, or both), each with its continuation lines' figures added,
// in job-number order (one walk of JobNdx.KTB), worked out by the
// cost-to-cost method (reporting/wip_figures.h), with the totals of the two
// groups (both types) and of the whole. Printed and on file 132 columns
// wide, two lines a job, with the wide slot's condensed font (the caller
// holds a WideReportFont); on the screen 80 columns, the main figures only,
// pages of 20 lines with the pause. The CSV form has every figure and the
// inputs they come from, one row a job and one a total.
#include <string>
#include <string_view>

#include "reporting/report_frame.h"
#include "reporting/work_report.h"

namespace reporting {

inline constexpr std::string_view kWipScheduleTitle = "WIP Schedule";
inline constexpr int kWipScheduleColumns = 132;
inline constexpr int kWipScreenLines = 20;

struct WipScheduleOptions {
    WorkReportOptions work{};  // the type and the fiscal year, as the Work report asks them
    ReportDate as_of{};        // the date the figures stand at, for the heading
};

// "WIP Schedule as of 08/15/1994".
std::string wip_schedule_title(const ReportDate& as_of);

// Writes the schedule on the setting's device in the setting's form; the
// caller waits on the screen after it.
ReportOutcome write_wip_schedule(const ReportSetting& setting, const WipScheduleOptions& options);

}  // namespace reporting
