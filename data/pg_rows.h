#pragma once
// A job line and a month of the history as rows of the server's tables:
// the columns read and written, the parameters of a line, and a row back
// as the record of its file.
#include <string>
#include <vector>

#include "base/money.h"
#include "data/history_record.h"
#include "data/job_record.h"
#include "pgsql/connection.h"

// The columns of a line as line_of reads them, for statements spliced
// together at compile time.
#define LW_LINE_COLUMNS                                                                           \
    "code, description, status, bid, bid_date, estimated_cost, billed, costs, payments, "       \
    "cost_to_complete, gross_profit, date_key"

namespace data::pg {

inline constexpr const char* kLineColumns = LW_LINE_COLUMNS;
// A line's INSERT, its parameters those of line_params.
inline constexpr const char* kInsertLine =
    "INSERT INTO job_lines (code, description, status, bid, bid_date, estimated_cost, billed, costs, payments, "
    "cost_to_complete, gross_profit, date_key, month_key) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, "
    "$12, $13)";
// The columns of a month as history_of reads them.
inline constexpr const char* kHistoryColumns =
    "month_key, won_count, won_amount, lost_count, lost_amount, pending_count, pending_amount, "
    "completed_count, completed_amount";

// Money: the raw value (x 10,000) as numeric(19,4) text.
std::string money_text(base::Money m);
// The parameters of a line, in the order of kInsertLine.
pgsql::Params line_params(const JobRecord& r);
// A line from column c of a result in binary form (Format::kBinary).
JobRecord line_of(const pgsql::Result& r, int row, int c = 0);
// A month from column c of a result in text form, its columns as
// kHistoryColumns.
HistoryRecord history_of(const pgsql::Result& r, int row, int c = 0);
// A text[] parameter: each element quoted.
std::string text_array(const std::vector<std::string>& items);

}  // namespace data::pg
