#pragma once
// The keys built from a job line, exactly as the files hold them.
#include <cstddef>
#include <string>

#include "data/job_record.h"

namespace data {

inline constexpr std::size_t kJobIndexKeySize = 7;  // JobNdx.KTB, JobNos.KTB
inline constexpr std::size_t kJobDateKeySize = 17;  // JobDate.KTB
inline constexpr std::size_t kMonthKeySize = 4;     // YTDndx.KTB

// The 7 characters at offset 0 of the record.
std::string job_code_of(const JobRecord& r);
// The six-character job number of a line: its code without the line digit.
std::string job_number_of_line(const JobRecord& r);
// Year as a plain number ("0000" for year 0), then month and day as two
// digits each: 19940107; eight zeros for a record without a date.
std::string date_key_of(const JobRecord& r);
// The JobDate.KTB key: date_key_of then job_code_of, blank-padded to 17.
std::string job_date_key(const JobRecord& r);
// The last two characters of the year written with a sign blank ("93" for
// 1993, " 0" for 0), then the month without blank or leading zero: "933",
// "9311", " 00". Not padded.
std::string month_key_of(int year, int month);
// Text blank-padded (or cut) to a field or key length.
std::string padded_text(std::string key, std::size_t size);

}  // namespace data
