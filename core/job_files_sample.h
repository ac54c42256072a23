#pragma once
// Realistic demonstration data: jobs over six fiscal years with every
// status, continuation lines and money figures. The same seed gives the same
// jobs.
#include <cstdint>
#include <vector>

#include "core/job_record.h"

namespace core {

struct SampleOptions {
    std::int64_t lines = 0;      // exactly this many lines
    int last_year = 1996;        // the six years end here
    std::uint64_t seed = 1;
};

// The lines, each job's lines together in line order.
std::vector<JobRecord> sample_lines(const SampleOptions& options);

}  // namespace core
