#pragma once
// The yardstick of the report benchmarks: one ordered walk of a job index
// with every key's line read, as a report's walk would read them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "data/job_files.h"
#include "data/job_record.h"
#include "keyfile/key_operations.h"

namespace bench_support {

// The keys walked.
inline std::int64_t walk_job_index(int index) {
    const int lines = data::job_file_numbers.jobs;
    std::string key;
    std::string record(data::kJobRecordSize, ' ');
    std::int64_t keys = 0;
    for (base::Status rc = keyfile::read_first(index, lines, key, record); rc == base::Status::kOk;
         rc = keyfile::read_next(index, lines, key, record)) {
        benchmark::DoNotOptimize(record.data());
        ++keys;
    }
    return keys;
}

}  // namespace bench_support
