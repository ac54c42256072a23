#pragma once
// The figures of the WIP schedule by the cost-to-cost method, worked out in
// cents: a job's lines are summed exactly and rounded to the cent (halves
// to the even neighbour); the ratios are exact quotients rounded the same
// way at the decimals shown, so every money figure of a row is a whole
// number of cents and a total is exactly the sum of the rows shown.
#include <cstdint>
#include <optional>

#include "base/money.h"
#include "data/job_record.h"

namespace reporting {

// What the schedule takes from a job, summed over its lines.
struct WipInputs {
    base::Money contract;          // bid amounts: the contract price with approved change orders
    base::Money costs;             // total costs to date
    base::Money cost_to_complete;  // estimated cost to complete
    base::Money billed;            // amount billed to date
    base::Money bid_profit;        // estimated gross profit at time of bid
};
void add_line(WipInputs& job, const data::JobRecord& line);

struct WipFigures {
    WipInputs in;                // in cents
    base::Money estimated_cost;  // E = costs + cost to complete
    // costs / E in percent, two decimals, never above 100; none when E is
    // not above 0.
    std::optional<base::Money> percent_complete;
    base::Money earned;         // R = contract x costs / E (0 without a percentage)
    base::Money over_billing;   // billed - R when positive
    base::Money under_billing;  // R - billed when positive
    base::Money gross_profit;   // contract - E
    std::optional<base::Money>
        margin;                 // gross profit / contract in percent; none when contract is not above 0
    base::Money profit_earned;  // R - costs
    base::Money fade;           // gross profit - profit at time of bid (negative: a fade)
    base::Money backlog;        // contract - R
};
WipFigures wip_figures(const WipInputs& job);

// The rows of a group or of the whole schedule: the money figures are the
// sums of the rows, the ratios those of the summed inputs.
struct WipTotals {
    std::int32_t jobs = 0;
    WipFigures sums{};
};
void add_to_totals(WipTotals& totals, const WipFigures& row);
WipFigures total_figures(const WipTotals& totals);

}  // namespace reporting
