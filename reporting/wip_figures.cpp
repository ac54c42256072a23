#include "reporting/wip_figures.h"

namespace reporting {

using data::JobRecord;

namespace {

using base::HalfRounding;
using base::Money;

constexpr Money kOne{base::kMoneyScale};
constexpr Money kHundred{100 * base::kMoneyScale};
constexpr int kCents = 2;

Money cents_of(Money m) {
    return base::money_mul_div(m, kOne, kOne, kCents, HalfRounding::kToEven).value_or(m);
}

Money positive_part(Money m) { return m.raw > 0 ? m : Money{}; }

// part / whole in percent at two decimals; none when whole is not above 0.
std::optional<Money> percent_of(Money part, Money whole) {
    if (whole.raw <= 0) {
        return std::nullopt;
    }
    return base::money_mul_div(part, kHundred, whole, kCents, HalfRounding::kToEven);
}

// Costs to date at or over the estimated total cost: the job is done.
bool fully_complete(const WipFigures& f) { return f.in.costs >= f.estimated_cost; }

std::optional<Money> percent_complete(const WipFigures& f) {
    if (f.estimated_cost.raw > 0 && fully_complete(f)) {
        return kHundred;
    }
    return percent_of(f.in.costs, f.estimated_cost);
}

// A margin rests on an estimate: none without one.
std::optional<Money> margin_of(const WipFigures& f) {
    if (f.estimated_cost.raw <= 0) {
        return std::nullopt;
    }
    return percent_of(f.gross_profit, f.in.contract);
}

// The figures that follow from the inputs and the earned revenue.
void derive(WipFigures& f) {
    f.over_billing = positive_part(Money{f.in.billed.raw - f.earned.raw});
    f.under_billing = positive_part(Money{f.earned.raw - f.in.billed.raw});
    f.gross_profit = Money{f.in.contract.raw - f.estimated_cost.raw};
    f.margin = margin_of(f);
    f.profit_earned = Money{f.earned.raw - f.in.costs.raw};
    f.fade = Money{f.gross_profit.raw - f.in.bid_profit.raw};
    f.backlog = Money{f.in.contract.raw - f.earned.raw};
}

void add(Money& total, Money m) { total.raw += m.raw; }

void add(WipInputs& total, const WipInputs& in) {
    add(total.contract, in.contract);
    add(total.costs, in.costs);
    add(total.cost_to_complete, in.cost_to_complete);
    add(total.billed, in.billed);
    add(total.bid_profit, in.bid_profit);
}

}  // namespace

void add_line(WipInputs& job, const JobRecord& line) {
    add(job, WipInputs{.contract = line.bid,
                       .costs = line.costs,
                       .cost_to_complete = line.cost_to_complete,
                       .billed = line.billed,
                       .bid_profit = line.gross_profit});
}

WipFigures wip_figures(const WipInputs& job) {
    WipFigures f;
    f.in = WipInputs{.contract = cents_of(job.contract),
                     .costs = cents_of(job.costs),
                     .cost_to_complete = cents_of(job.cost_to_complete),
                     .billed = cents_of(job.billed),
                     .bid_profit = cents_of(job.bid_profit)};
    f.estimated_cost = Money{f.in.costs.raw + f.in.cost_to_complete.raw};
    f.percent_complete = percent_complete(f);
    if (!f.percent_complete) {
        f.earned = Money{};
    } else if (fully_complete(f)) {
        f.earned = f.in.contract;
    } else {
        f.earned =
            base::money_mul_div(f.in.contract, f.in.costs, f.estimated_cost, kCents, HalfRounding::kToEven)
                .value_or(Money{});
    }
    derive(f);
    return f;
}

void add_to_totals(WipTotals& totals, const WipFigures& row) {
    ++totals.jobs;
    WipFigures& s = totals.sums;
    add(s.in, row.in);
    add(s.estimated_cost, row.estimated_cost);
    add(s.earned, row.earned);
    add(s.over_billing, row.over_billing);
    add(s.under_billing, row.under_billing);
    add(s.gross_profit, row.gross_profit);
    add(s.profit_earned, row.profit_earned);
    add(s.fade, row.fade);
    add(s.backlog, row.backlog);
}

WipFigures total_figures(const WipTotals& totals) {
    WipFigures f = totals.sums;
    f.percent_complete = percent_complete(f);
    f.margin = margin_of(f);
    return f;
}

}  // namespace reporting
