#pragma once
// Realistic demonstration data: jobs over six fiscal years with every
// status, continuation lines and money figures. The same seed gives the same
// jobs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/job_record.h"

namespace tools {

struct SampleOptions {
    std::int64_t lines = 0;  // exactly this many lines
    int last_year = 1996;    // the six years end here
    std::uint64_t seed = 1;
};

// The lines, each job's lines together in line order, handed to `each` one
// at a time as they are made, without keeping them; stops (false) when
// `each` says false.
bool for_each_sample_line(const SampleOptions& options,
                          const std::function<bool(const data::JobRecord&)>& each);
// The same lines, all together.
std::vector<data::JobRecord> sample_lines(const SampleOptions& options);

// Adds the sample lines to the job files of the current directory (created
// when missing) through the record operations, flushing the files every
// 10,000 lines and at the end, so a stop part way loses only the lines since
// the last flush (the next start recovers the rest). Starts and ends the
// index manager itself. False with a message when a line cannot be added.
bool write_sample(const SampleOptions& options, std::string& error);

}  // namespace tools
