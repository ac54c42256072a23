/*
 * Builds the table that ties the Reports menu's item numbers to the functions that run them, for
 * the shell to dispatch from.
 */
#include "reports/report_commands.h"

#include "shell/menus.h"

namespace reports {

namespace {
// These numbers must agree with the numbering of the Reports menu itself; a new or moved menu item
// needs its number changed here and its entry in the table below.
constexpr int kDailyActivityItem = 1;
constexpr int kJobStatusItem = 2;
constexpr int kBidSheetItem = 3;
constexpr int kWorkItem = 4;
constexpr int kWipItem = 5;
constexpr int kBidHistoryItem = 6;
}  // namespace

std::vector<shell::Command> report_menu_commands() {
    return {{.menu = shell::kReportsMenu, .item = kDailyActivityItem, .run = run_daily_activity_report},
            {.menu = shell::kReportsMenu, .item = kJobStatusItem, .run = run_job_status_report},
            {.menu = shell::kReportsMenu, .item = kBidSheetItem, .run = run_bid_sheet_report},
            {.menu = shell::kReportsMenu, .item = kWorkItem, .run = run_work_report},
            {.menu = shell::kReportsMenu, .item = kWipItem, .run = run_wip_schedule},
            {.menu = shell::kReportsMenu, .item = kBidHistoryItem, .run = run_bid_history}};
}

}  // namespace reports
