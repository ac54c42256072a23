#pragma once
// What the report benchmarks share: sample job files in the current
// directory, opened read-only under the default configuration (no printer),
// and their yardstick, one ordered walk of a job index with every key's line
// read, as a report's walk reads them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/config.h"
#include "data/job_files.h"
#include "data/job_record.h"
#include "data/settings.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"
#include "tools/sample.h"

namespace bench_support {

// Sample job files written into the current directory.
inline void write_sample_files(std::int64_t lines, int last_year) {
    std::string error;
    if (!tools::write_sample({.lines = lines, .last_year = last_year, .seed = 1}, error))
        throw std::runtime_error(error);
}

// The job files of the current directory, open read-only while it lives.
class OpenJobFiles {
public:
    OpenJobFiles() {
        data::reset_config();
        data::reset_settings();
        static_cast<void>(data::load_config(""));  // a new Config.KTB: the defaults, no printer
        if (keyfile::start_index_manager(3, 2) != base::Status::kOk) throw std::runtime_error("manager");
        if (data::open_job_files({.create_missing = false, .read_only = true}).status != base::Status::kOk)
            throw std::runtime_error("open");
    }
    ~OpenJobFiles() {
        base::ignore_status(data::close_job_files());       // read only: nothing to lose
        base::ignore_status(keyfile::end_index_manager());  // started above
    }
    OpenJobFiles(const OpenJobFiles&) = delete;
    OpenJobFiles& operator=(const OpenJobFiles&) = delete;
};

// Sample job files written into the current directory and opened.
class SampleJobFiles {
public:
    SampleJobFiles(std::int64_t lines, int last_year) {
        write_sample_files(lines, last_year);
        files_.emplace();
    }

private:
    std::optional<OpenJobFiles> files_;
};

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
