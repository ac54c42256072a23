// Reports / Summarized Monthly Bid Sheet: the fiscal year.
#include <optional>

#include "data/config.h"
#include "reporting/bid_sheet_report.h"
#include "reports/report_commands.h"
#include "reports/report_run.h"

namespace reports {

// The year is settled before the device is asked, and Esc at the year field ends the command with
// nothing written.
void run_bid_sheet_report() {
    write_at(4, 1, reporting::kBidSheetTitle, highlight_colour());
    write_at(6, 1, "Which fiscal year?  ", body_colour());
    // The prompt fills columns 1 to 20, so the field at column 20 starts on its second trailing
    // blank and one blank stays between them.
    const std::optional<int> year = ask_year(6, 20, data::current_fiscal_year);
    if (!year) {
        return;
    }
    const reporting::BidSheetOptions options{.fiscal_year = *year};
    run_on_chosen_device(reporting::kBidSheetTitle, ScreenWait::kContinuePrompt,
                         [&](const reporting::ReportSetting& setting) {
                             return reporting::write_bid_sheet_report(setting, options);
                         });
}

}  // namespace reports
