#include "data/job_keys.h"

#include <cstdlib>

namespace core {

namespace {

std::string two_digits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

std::string JobCode(const JobRecord& r) {
    return r.code.substr(0, job_code_size);
}

std::string DateKey(const JobRecord& r) {
    const std::string year = r.year == 0 ? "0000" : std::to_string(r.year);
    return year + two_digits(r.month) + two_digits(r.day);
}

std::string job_date_key(const JobRecord& r) {
    return padded_text(DateKey(r) + JobCode(r), job_date_key_size);
}

std::string MonthKey(int year, int month) {
    const std::string y = (year < 0 ? "-" : " ") + std::to_string(std::abs(year));
    return y.substr(y.size() - 2) + std::to_string(month);
}

std::string padded_text(std::string key, std::size_t size) {
    key.resize(size, ' ');
    return key;
}

}  // namespace core
