#pragma once
// The job files as CSV for the accountant (data/csv.h): every job line with
// every field, in job-code order (one walk of JobNdx.KTB), and every month of
// the bid history with its counts and totals, in month-key order (one walk
// of YTDndx.KTB). Written to a disk file as the report channel writes one.
#include <string_view>

#include "reporting/report_frame.h"

namespace reporting {

ReportOutcome export_job_lines(std::string_view device_name);
ReportOutcome export_history(std::string_view device_name);

}  // namespace reporting
