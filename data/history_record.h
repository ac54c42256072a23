#pragma once
// A month of bid history, one 44-byte record of YTD.KTB, little-endian:
//
//   off  width  field
//     0    4    month key, blank-padded
//     4    2    count, status "Y"      6  8  bid total, status "Y"
//    14    2    count, status "N"     16  8  bid total, status "N"
//    24    2    count, status "P"     26  8  bid total, status "P"
//    34    2    count, status "C"     36  8  bid total, status "C"
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/money.h"
#include "data/job_record.h"

namespace data {

inline constexpr std::size_t kHistoryRecordSize = 44;

struct StatusTotal {
    std::int16_t count = 0;
    base::Money amount;
    bool operator==(const StatusTotal&) const = default;
};

// The four counted statuses in record order.
inline constexpr std::array<char, 4> kHistoryStatuses = {'Y', 'N', 'P', 'C'};

struct HistoryRecord {
    std::string month_key = std::string(4, ' ');
    std::array<StatusTotal, 4> totals{};  // in kHistoryStatuses order

    bool operator==(const HistoryRecord&) const = default;
};

std::string encode_history(const HistoryRecord& r);
// bytes must be a whole record.
HistoryRecord decode_history(std::string_view bytes);

// A new month's record: the key blank-padded, everything else 0.
HistoryRecord empty_history(const std::string& month_key);
bool is_all_zero(const HistoryRecord& r);

// What one posting adds to a month: an amount and a count under a status.
struct Posting {
    std::string month_key;
    char status = ' ';
    base::Money amount;
    int count = 0;
};

// The month key a job's lines are posted under: the bid month of its line 0
// ("933", "9311"), " 00" for a line 0 without a date (month or year 0).
std::string job_month_key(const JobRecord& first_line);

// The one history rule for adding, changing, deleting and rebuilding: a line
// with status "P", "N", "Y" or "C" contributes its bid amount, and a count of
// 1 for line 0 (0 for other lines), under its job's month key job_month. A
// priced continuation line (a change order, which has no date of its own)
// thus counts in its job's month, as the reports that walk the lines count
// it; a line whose job has no line 0 is posted under its own job_month_key.
// Every other line contributes nothing (its posting carries zeros, and only
// creates its month's record).
Posting line_posting(const JobRecord& r, const std::string& job_month);
bool counts_in_history(char status);

// The same posting with amount and count reversed; nullopt on overflow.
std::optional<Posting> reversed(const Posting& p);

// Adds a posting into a record; false (record unchanged) when a count or a
// total would overflow.
bool apply_posting(HistoryRecord& r, const Posting& p);

}  // namespace data
