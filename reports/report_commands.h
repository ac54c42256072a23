#pragma once
// The Reports menu's commands: each asks its report's questions and the
// device, then writes the report.
#include <vector>

#include "shell/dispatch.h"

namespace reports {

void run_daily_activity_report();
void run_job_status_report();
void run_bid_sheet_report();
void run_work_report();
void run_wip_schedule();
void run_bid_history();  // reports/bid_history_screen.cpp

// The Reports menu's entries for the dispatch table.
std::vector<shell::Command> report_menu_commands();

}  // namespace reports
