#pragma once
// The job number proposed for a new job: the job letter, the two year digits
// and the next free three-digit number of that letter and year.
#include <functional>
#include <optional>
#include <string>

namespace jobs {

// The two last digits of a year, "94" for 1994 (and for 94).
std::string year_digits(int year);

// highest: the highest code in JobNdx.KTB ("" when the file is empty). The
// number follows the highest one when its year digits are those of the
// fiscal year, else it starts at 001. in_use(code) tells whether a seven-
// character code (job number and line "0") is on file; 999 is followed by
// 000. nullopt when all 1,000 numbers of the letter and year are in use.
std::optional<std::string> propose_job_number(char letter, int fiscal_year, const std::string& highest,
                                              const std::function<bool(const std::string&)>& in_use);

}  // namespace jobs
