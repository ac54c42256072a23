/*
 * Builds the fixed-width texts that serve as index keys from the fields of a job line.
 */
#include "data/job_keys.h"

#include <cstdlib>

namespace data {

namespace {

std::string two_digits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string job_code_of(const JobRecord& r) { return r.code.substr(0, kJobCodeSize); }

std::string job_number_of_line(const JobRecord& r) { return r.code.substr(0, kJobCodeSize - 1); }

std::string date_key_of(const JobRecord& r) {
    const std::string year = r.year == 0 ? "0000" : std::to_string(r.year);
    return year + two_digits(r.month) + two_digits(r.day);
}

std::string job_date_key(const JobRecord& r) {
    return padded_text(date_key_of(r) + job_code_of(r), kJobDateKeySize);
}

std::string month_key_of(int year, int month) {
    const std::string y = (year < 0 ? "-" : " ") + std::to_string(std::abs(year));
    // The sign character makes y at least two long, so the start of the cut cannot fall below zero
    // for years 0 to 9. Year 2005 and month 3 give "053".
    return y.substr(y.size() - 2) + std::to_string(month);
}

std::string padded_text(std::string key, std::size_t size) {
    key.resize(size, ' ');
    return key;
}

}  // namespace data
