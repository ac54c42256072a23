#pragma once
// The questions of the Work report, which the WIP schedule asks too: the
// "Report Type" pop-up (on hand, completed, combined) and, for completed
// jobs, the fiscal year.
#include <functional>
#include <optional>
#include <string>

#include "reporting/work_report.h"

namespace reports {

// `title` is written at row 4 once the type is chosen. Nothing after Esc.
std::optional<reporting::WorkReportOptions> ask_work_options(
    const std::function<std::string(reporting::WorkReportType)>& title);

}  // namespace reports
