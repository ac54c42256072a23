#pragma once
// A job line for the record and history tests: dated the 12th of its month
// (no day when it has no month).
#include <cstdint>
#include <string>

#include "data/job_keys.h"
#include "data/job_record.h"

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

}  // namespace core_test
