/*
 * Turns the monthly job history into the figures behind a stacked twelve-month chart. bid_history
 * reads the months of a fiscal year under one snapshot and folds the status letters into three
 * outcomes, for the months and for the year. chart_scale then picks a value axis from the tallest
 * month, and stack_tops maps a month onto that axis in whole units. Outcomes index the arrays of
 * BidOutcomes by their enum value, so the enum, kOutcomes and those arrays must keep one order.
 */
#include "reporting/bid_history.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/format_mask.h"
#include "data/config.h"
#include "data/job_store.h"
#include "reporting/report_frame.h"

namespace reporting {

using data::program_config;

namespace {

constexpr int kHitRateDecimals = 1;
constexpr int kLargestSteps = 6;

std::size_t index_of(Outcome outcome) { return static_cast<std::size_t>(outcome); }

// The smallest step of 1, 2 or 5 times a power of ten that covers `largest`
// in at most kLargestSteps steps.
double nice_step(double largest, double smallest_step) {
    const double rough = largest / kLargestSteps;
    // The power of ten at or below the rough step; smallest_step keeps the logarithm away from
    // zero. A largest value of 37 gives a rough step of 6.17 and a power of 1; steps of 1, 2 and 5
    // are too small, so the next round settles on 10.
    double power = std::pow(10.0, std::floor(std::log10(std::max(rough, smallest_step))));
    for (;;) {
        for (const double m : {1.0, 2.0, 5.0}) {
            if (m * power >= rough && m * power >= smallest_step) {
                return m * power;
            }
        }
        power *= 10;
    }
}

}  // namespace

std::string outcome_label(Outcome outcome) {
    switch (outcome) {
        case Outcome::kWon:
            return "Won (Y, C)";
        case Outcome::kNotWon:
            return "Not won (N)";
        case Outcome::kPending:
            break;
    }
    return "Pending (P)";
}

BidOutcomes outcomes_of(const HistorySums& sums) {
    BidOutcomes b;
    b.counts = {count_of(sums, 'Y') + count_of(sums, 'C'), count_of(sums, 'N'), count_of(sums, 'P')};
    b.amounts = {base::Money{total_of(sums, 'Y').raw + total_of(sums, 'C').raw}, total_of(sums, 'N'),
                 total_of(sums, 'P')};
    return b;
}

std::int32_t bids_made(const BidOutcomes& b) { return b.counts[0] + b.counts[1] + b.counts[2]; }

base::Money amount_bid(const BidOutcomes& b) {
    return base::Money{b.amounts[0].raw + b.amounts[1].raw + b.amounts[2].raw};
}

double measure_of(const BidOutcomes& b, Outcome outcome, ChartMeasure measure) {
    const std::size_t i = index_of(outcome);
    return measure == ChartMeasure::kCounts ? b.counts[i] : base::money_to_double(b.amounts[i]);
}

double stack_of(const BidOutcomes& b, ChartMeasure measure) {
    double sum = 0;
    for (const Outcome o : kOutcomes) {
        sum += measure_of(b, o, measure);
    }
    return sum;
}

// Pending bids take no part: 3 won and 5 not won give 37.5, however many are pending. Counts are
// scaled up to Money so that one percentage routine serves both measures.
std::optional<base::Money> hit_rate(const BidOutcomes& b, ChartMeasure measure) {
    const bool counts = measure == ChartMeasure::kCounts;
    const base::Money won = counts ? base::Money{b.counts[0] * base::kMoneyScale} : b.amounts[0];
    const base::Money lost = counts ? base::Money{b.counts[1] * base::kMoneyScale} : b.amounts[1];
    const base::Money decided{won.raw + lost.raw};
    if (decided.raw <= 0) {
        return std::nullopt;
    }
    return percentage_of(won, decided, kHitRateDecimals, HalfRounding::kAwayFromZero);
}

std::array<MonthOfYear, kMonthsInYear> months_of_fiscal_year(int fiscal_year) {
    std::array<MonthOfYear, kMonthsInYear> months{};
    const int first = std::clamp<int>(program_config.first_month, 1, kMonthsInYear);
    for (int t = 0; t < kMonthsInYear; ++t) {
        // Wraps past December: with a first month of 10, t = 3 gives (9 + 3) % 12 + 1 = 1,
        // January.
        const int month = (first - 1 + t) % kMonthsInYear + 1;
        months[static_cast<std::size_t>(t)] = {.month = month, .year = calendar_year_in(fiscal_year, month)};
    }
    return months;
}

BidHistory bid_history(int fiscal_year) {
    BidHistory h;
    h.fiscal_year = fiscal_year;
    h.months = months_of_fiscal_year(fiscal_year);
    data::ReadSnapshot snapshot;
    if (std::string why; snapshot.begin(why) != base::Status::kOk) {
        // The months are already filled in here, but the bids stay zero; unread tells this from a
        // year without bids.
        h.unread = job_book_cannot_be_read(why);
        return h;
    }
    base::Status failure = base::Status::kOk;
    HistorySums year;
    for (std::size_t t = 0; t < h.months.size(); ++t) {
        HistorySums month;
        add_history(month, month_history(h.months[t], failure));
        h.bids[t] = outcomes_of(month);
        year = add_sums(year, month);
    }
    h.year = outcomes_of(year);
    // A month that fails does not stop the loop, so the other months keep their figures beside the
    // message.
    if (failure != base::Status::kOk) h.unread = job_book_read_failure(failure);
    return h;
}

ChartScale chart_scale(const BidHistory& history, ChartMeasure measure) {
    double largest = 0;
    for (const BidOutcomes& b : history.bids) {
        largest = std::max(largest, stack_of(b, measure));
    }
    const double step = nice_step(std::max(largest, 1.0), 1.0);
    // A largest stack of 37 with a step of 10 gives 4 steps and a top of 40. An empty year still
    // gets one step of 1, because stack_tops divides by the top.
    const int steps = std::max(1, static_cast<int>(std::ceil(largest / step)));
    return ChartScale{.top = step * steps, .step = step, .steps = steps};
}

std::array<int, 3> stack_tops(const BidOutcomes& b, ChartMeasure measure, const ChartScale& scale,
                              int height) {
    std::array<int, 3> tops{};
    double sum = 0;
    for (const Outcome o : kOutcomes) {
        sum += measure_of(b, o, measure);
        // Rounds the running sum, not the part. Parts of 13, 13 and 8 under a top of 40 and a
        // height of 8 end at 3, 5 and 7; rounded one by one they would add up to 8.
        tops[index_of(o)] = static_cast<int>(std::lround(sum / scale.top * height));
    }
    return tops;
}

std::string axis_text(double value, ChartMeasure measure) {
    const std::optional<base::Money> m = base::money_from_double(value);
    const base::Money v = m ? *m : base::Money{};
    const std::string text = measure == ChartMeasure::kCounts ? base::print_using("#########", {v})
                                                              : base::print_using("$$###,###,###,###", {v});
    // The mask pads on the left; the min turns a result of blanks alone into an empty text instead
    // of an exception.
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

}  // namespace reporting
