#pragma once
// The Bid History chart in a PDF: on one page, the title, the chart by
// counts and the chart by amounts as vector graphics (axes, gridlines, the
// scale, stacked bars, month labels, legend), and the figures' table under
// them.
#include <string>
#include <vector>

#include "pdf/paper.h"
#include "reporting/bid_history.h"
#include "reporting/report_frame.h"

namespace reporting {

// The figures' table, one line a month, the year's totals and hit rates:
// the PDF's and lwtool's text form.
std::vector<std::string> bid_history_table(const BidHistory& history);

// Where a chart's plot stands on the page (points from the top left).
struct ChartBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
struct BidChartPage {
    pdf::PageSize size{};
    ChartBox counts{};
    ChartBox amounts{};
    double table_top = 0;
};
BidChartPage bid_chart_page(pdf::Paper paper);

// Month t's bar (0 to 11): its left edge and width.
double bar_left(const ChartBox& box, int month_index);
double bar_width(const ChartBox& box);
// The height on the page of a value on the scale.
double value_y(const ChartBox& box, const ChartScale& scale, double value);

// The fill of an outcome's part (RGB from 0 to 1): green, red, amber.
pdf::Colour outcome_fill(Outcome outcome);

struct ChartHeading {
    std::string owner_name{};  // CP437
    ReportDate today{};
};

// Writes the page at the DOS file name `file_name`, on the settings' paper.
ReportOutcome write_bid_history_pdf(const BidHistory& history, const std::string& file_name,
                                    const ChartHeading& heading);

}  // namespace reporting
