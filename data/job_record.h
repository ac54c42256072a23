#pragma once
// A job line, one 109-byte record of Jobs.KTB, little-endian:
//
//   off  width  field
//     0    7    job code: letter, two-digit year, three-digit number, line digit
//     7   39    description, blank-padded
//    46    1    status "L", "P", "N", "Y", "C", or blank on continuation lines
//    47    8    bid amount (also the contract price), money
//    55    2    date: month 1-12, 0 = no date
//    57    2    date: day
//    59    2    date: four-digit year, 0 = no date
//    61    8    estimated cost, money
//    69    8    amount billed to date
//    77    8    total costs to date
//    85    8    payments to date
//    93    8    estimated cost to complete
//   101    8    estimated gross profit
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/money.h"

namespace data {

inline constexpr std::size_t kJobRecordSize = 109;
inline constexpr std::size_t kJobCodeSize = 7;
inline constexpr std::size_t kDescriptionSize = 39;

struct JobRecord {
    std::string code = std::string(kJobCodeSize, ' ');
    std::string description = std::string(kDescriptionSize, ' ');
    char status = ' ';
    base::Money bid;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t year = 0;
    base::Money estimated_cost;
    base::Money billed;
    base::Money costs;
    base::Money payments;
    base::Money cost_to_complete;
    base::Money gross_profit;

    bool operator==(const JobRecord&) const = default;
};

// Text fields are cut or blank-padded to their widths.
std::string encode_job(const JobRecord& r);
// bytes must be a whole record.
JobRecord decode_job(std::string_view bytes);
// The same into a record of the caller's, whose texts keep their room: a
// walk decodes every line into one.
void decode_job(std::string_view bytes, JobRecord& into);

// The line digit, 0-9, of a record's job code; -1 when it is not a digit.
int line_number(const JobRecord& r);
// The same read from a whole record's bytes, without decoding it: a walk
// passing over lines it does not use.
int line_number(std::string_view bytes);

// The job number of a new job as the job screen takes it: a letter and
// five digits ("W94001").
bool is_complete_job_number(std::string_view number);

// Status letters a line takes; lines 1 to 9 also take a blank.
bool is_valid_status(char status, bool continuation);

// Whether 109 bytes hold a job line: a job code of a letter, five digits and
// a line digit, a known status (L, P, N, Y, C or blank) and a date whose
// month, day and year are in range (0 for none). What a freed record (its
// first bytes a free-chain link) or a record torn by a stop part way never
// passes, so the recovery keeps only records for which this holds.
bool holds_job_line(std::string_view bytes);

}  // namespace data
