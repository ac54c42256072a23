#pragma once
// The Summarized Monthly Bid Sheet: the twelve months of a fiscal year from
// the month history, a grand-total row and a row of job counts. Esc is
// polled before every month; the screen pauses after the sixth.
#include "reporting/report_frame.h"

namespace reporting {

inline constexpr std::string_view kBidSheetTitle = "Summarized Monthly Bid Sheet";

struct BidSheetOptions {
    int fiscal_year = 0;
};

// Writes the sheet on the setting's device; the caller waits on the screen
// after it.
ReportOutcome write_bid_sheet_report(const ReportSetting& setting, const BidSheetOptions& options);

}  // namespace reporting
