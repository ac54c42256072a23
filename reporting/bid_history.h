#pragma once
// The Bid History chart's figures: for the twelve months of a fiscal year,
// from the monthly history, the bids made (count and amount) split by
// outcome (won: Y and C; not won: N; pending: P), the year's totals and
// hit rates (won / decided), and the scale the chart is drawn to. The
// screen (reports/bid_history_screen.cpp) and the PDF (reporting/bid_history_pdf.h)
// draw the same figures.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/money.h"
#include "reporting/history_reports.h"

namespace reporting {

inline constexpr std::string_view kBidHistoryTitle = "Bid History";
inline constexpr int kMonthsInYear = 12;

enum class Outcome { kWon, kNotWon, kPending };
inline constexpr std::array<Outcome, 3> kOutcomes = {Outcome::kWon, Outcome::kNotWon, Outcome::kPending};
// "Won (Y, C)", "Not won (N)", "Pending (P)".
std::string outcome_label(Outcome outcome);

enum class ChartMeasure { kCounts, kAmounts };

struct BidOutcomes {
    std::array<std::int32_t, 3> counts{};  // kOutcomes order
    std::array<base::Money, 3> amounts{};
};
BidOutcomes outcomes_of(const HistorySums& sums);
std::int32_t bids_made(const BidOutcomes& b);
base::Money amount_bid(const BidOutcomes& b);
// The measure of one outcome, amounts in currency units.
double measure_of(const BidOutcomes& b, Outcome outcome, ChartMeasure measure);
double stack_of(const BidOutcomes& b, ChartMeasure measure);

// Won / (won + not won) in percent, one decimal; none while nothing is decided.
std::optional<base::Money> hit_rate(const BidOutcomes& b, ChartMeasure measure);

struct BidHistory {
    int fiscal_year = 0;
    std::array<MonthOfYear, kMonthsInYear> months{};  // from the fiscal year's first month
    std::array<BidOutcomes, kMonthsInYear> bids{};
    BidOutcomes year{};
    // Why the months could not all be read ("The job book cannot be read:
    // ..."), "" when they were.
    std::string unread{};
};

// The months of the fiscal year, from its first month (configuration).
std::array<MonthOfYear, kMonthsInYear> months_of_fiscal_year(int fiscal_year);

// Reads the year's twelve history records, as they stood at one moment.
BidHistory bid_history(int fiscal_year);

// The value axis: from 0 to `top` in `steps` steps of `step`, a step of
// 1, 2 or 5 times a power of ten (whole bids for counts), so that the
// largest stack reaches the top or nearly.
struct ChartScale {
    double top = 0;
    double step = 0;
    int steps = 0;
};
ChartScale chart_scale(const BidHistory& history, ChartMeasure measure);

// The heights of a month's stack in units of a plot `height` units high:
// the top of each outcome's part, in kOutcomes order, rounded as whole
// units from the foot (so the parts add up to the whole stack's height).
std::array<int, 3> stack_tops(const BidOutcomes& b, ChartMeasure measure, const ChartScale& scale,
                              int height);

// A value as the axis and the figures show it: "12" or "$1,250".
std::string axis_text(double value, ChartMeasure measure);

}  // namespace reporting
