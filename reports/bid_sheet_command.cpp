// Reports / Summarized Monthly Bid Sheet: the fiscal year.
#include <optional>

#include "data/bid_sheet_report.h"
#include "data/config.h"
#include "reports/report_commands.h"
#include "reports/report_run.h"

namespace reports {

// Backing out of the year ends the command before a device is asked for. The lambda may capture
// options by reference because run_on_chosen_device calls it, if at all, before returning.
void run_bid_sheet_report() {
    write_at(4, 1, data::kBidSheetTitle, highlight_colour());
    write_at(6, 1, "Which fiscal year?  ", body_colour());
    // The prompt's 20 characters fill columns 1 to 20, so the entry starts on its last blank.
    const std::optional<int> year = ask_year(6, 20, data::current_fiscal_year);
    if (!year) {
        return;
    }
    const data::BidSheetOptions options{.fiscal_year = *year};
    run_on_chosen_device(
        data::kBidSheetTitle, ScreenWait::kContinuePrompt,
        [&](const data::ReportSetting& setting) { return data::write_bid_sheet_report(setting, options); });
}

}  // namespace reports
