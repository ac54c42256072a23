#pragma once
// A job line for the record and history tests: dated the 12th of its month
// (no day when it has no month).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/job_keys.h"
#include "data/job_record.h"
#include "data/pg_store.h"

namespace core_test {

inline data::JobRecord line(const std::string& code, char status, std::int64_t bid, int month, int year) {
    data::JobRecord r;
    r.code = code;
    r.description = data::padded_text("Job " + code, data::kDescriptionSize);
    r.status = status;
    r.bid = base::Money{bid};
    r.month = static_cast<std::int16_t>(month);
    r.day = static_cast<std::int16_t>(month > 0 ? 12 : 0);
    r.year = static_cast<std::int16_t>(year);
    return r;
}

// A book of count one-line jobs W900000, W900010, ... pending, in the
// months of 1997 in turn, and their codes in order.
struct OneLineJobs {
    data::JobBook book;
    std::vector<std::string> codes;
};

inline OneLineJobs one_line_jobs(int count) {
    OneLineJobs out;
    for (int n = 0; n < count; ++n) {
        char code[16];
        std::snprintf(code, sizeof code, "W9%04d0", n);
        out.codes.push_back(code);
        out.book.lines.push_back(line(code, 'P', 1000 + n, 1 + n % 12, 1997));
    }
    return out;
}

}  // namespace core_test
