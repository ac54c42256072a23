/*
 * Works out the job number to offer for a new job, by trying numbers in a circle from a starting
 * point until one is free.
 */
#include "jobs/job_number.h"

#include <cctype>
#include <cstdio>

namespace jobs {

namespace {

bool all_digits(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

std::string three_digits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

}  // namespace

std::string year_digits(int year) {
    int y = year % 100;
    if (y < 0) y = -y;
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", y);
    return buf;
}

std::optional<std::string> propose_job_number(char letter, int fiscal_year, const std::string& highest,
                                              const std::function<bool(const std::string&)>& in_use) {
    const std::string yy = year_digits(fiscal_year);
    int start = 1;
    // The length test comes first because substr throws past the end. With "W940127" and year 94
    // the start is 13; "W949990" gives 0.
    if (highest.size() >= 6 && highest.substr(1, 2) == yy && all_digits(highest.substr(3, 3)))
        start = (std::stoi(highest.substr(3, 3)) + 1) % 1000;
    const std::string prefix = std::string(1, letter) + yy;
    int n = start;
    // The circle closes when n is back at start, so each of the 1,000 numbers is tried at most
    // once.
    do {
        std::string number = prefix + three_digits(n);
        if (!in_use(number + "0")) return number;
        n = (n + 1) % 1000;
    } while (n != start);
    return std::nullopt;
}

}  // namespace jobs
