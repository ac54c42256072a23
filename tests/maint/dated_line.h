#pragma once
// A job line for the maintenance tests, its bid as typed ("1000.00") and
// its date in full.
#include <cstdint>
#include <string>

#include "base/money.h"
#include "data/job_keys.h"
#include "data/job_record.h"

namespace maint_test {

inline data::JobRecord line(const std::string& code, char status, const char* bid, int month, int day, int year) {
    data::JobRecord r;
    r.code = code;
    r.description = data::padded_text("Job " + code, data::kDescriptionSize);
    r.status = status;
    r.bid = *base::money_parse(bid);
    r.month = static_cast<std::int16_t>(month);
    r.day = static_cast<std::int16_t>(day);
    r.year = static_cast<std::int16_t>(year);
    return r;
}

}  // namespace maint_test
