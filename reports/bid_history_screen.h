#pragma once
// Reports / Bid History: the chart of a fiscal year's bids on the 80 x 25
// screen. A stacked bar a month (won at the foot, then not won, then
// pending), in the PC colours and in three block shades, so the parts stay
// apart on an 8-colour or a monochrome screen; the scale on the left, the
// months under the bars, the legend, and the year's totals and hit rates
// under them. Tab switches between counts and amounts, PgUp and PgDn go to
// the year before and after, P writes the chart to a PDF file, Esc leaves.
#include <string>

#include "reporting/bid_history.h"

namespace reports {

// Where the chart stands, for the tests that read it back.
inline constexpr int kChartTitleRow = 1;
inline constexpr int kPlotTop = 3;    // the row of the scale's top
inline constexpr int kPlotRows = 14;  // rows kPlotTop .. kPlotTop + kPlotRows - 1
inline constexpr int kAxisRow = kPlotTop + kPlotRows;
inline constexpr int kMonthRow = kAxisRow + 1;
inline constexpr int kLegendRow = kMonthRow + 1;
inline constexpr int kTotalsRow = kLegendRow + 2;
inline constexpr int kKeysRow = 25;
inline constexpr int kBarWidth = 4;
// The first column of month t's bar (0 to 11).
int bar_column(int month_index);

// The block character of an outcome's part: █ won, ▓ not won, ░ pending.
unsigned char outcome_block(reporting::Outcome outcome);

// Draws the chart of `history` by `measure` over the whole screen.
void draw_bid_history(const reporting::BidHistory& history, reporting::ChartMeasure measure);

}  // namespace reports
