#pragma once
// The rows of a CSV table as job lines: the header row names the columns
// (the export's names, the screens' names and a few common others, matched
// without regard to case, blanks and punctuation: "Job No", "Job #",
// "Amount", "Bid Date"), and each later row gives one line, or the reasons
// it is refused. Only the row's own fields are judged here, as the job
// screen judges what is typed; what the job files and the other rows say
// is data/job_import.h's.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "data/job_record.h"

namespace data {

enum class ImportColumn {
    kJobNumber,
    kLine,
    kDescription,
    kStatus,
    kBid,
    kDate,
    kEstimate,
    kBilled,
    kCosts,
    kPayments,
    kCostToComplete,
    kGrossProfit,
};
inline constexpr std::size_t kImportColumnCount = 12;

struct ColumnMap {
    // Why the header row cannot be read ("there is no job number column");
    // "" when it can.
    std::string failure;
    std::array<int, kImportColumnCount> field{};  // by ImportColumn: the field index, -1 none
    std::vector<std::string> header;              // the header row as written
    std::vector<std::string> unread;              // header names of the columns not read
};

// Job number, description and status must be there; a missing line column
// makes every row a line 0, a missing amount 0, a missing date none.
ColumnMap map_columns(const CsvRow& header);

// "E (Bid Date)": a column by its letter, as a spreadsheet shows it, and
// its header name.
std::string column_label(const ColumnMap& map, int field);

struct ImportRefusal {
    std::int64_t row = 0;
    int field = 0;       // the column's index, from 0
    std::string column;  // column_label
    std::string reason;
};

struct RowReading {
    bool blank = false;      // every field empty: no line, nothing refused
    bool code_read = false;  // the job number and the line were read, whatever else was refused
    JobRecord line;
    std::vector<ImportRefusal> refusals;  // in column order; none: the line is read
};

RowReading read_job_row(const ColumnMap& map, const CsvRow& row);

}  // namespace data
