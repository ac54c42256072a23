#pragma once
// The index manager's numbers of the six job and history files, set when
// open_job_files opens them, and the counts the status line shows. Shared
// records; reset_job_file_handles() puts both back, and the key-file store
// (data/job_store.h) as the one installed (tests).
#include <cstdint>

namespace data {

struct JobFileNumbers {
    int jobs = 0;            // Jobs.KTB, the job lines (data file)
    int job_codes = 0;       // JobNdx.KTB, the job code of every line
    int job_numbers = 0;     // JobNos.KTB, the job code of every line 0
    int job_dates = 0;       // JobDate.KTB, date and job code of every line 0
    int history = 0;         // YTD.KTB, the months of bid history (data file)
    int history_months = 0;  // YTDndx.KTB, the month key of every history record
};

struct RecordCounts {
    std::int32_t lines = 0;  // records of Jobs.KTB
    std::int32_t jobs = 0;   // keys of JobNos.KTB
};

extern JobFileNumbers job_file_numbers;
extern RecordCounts record_counts;

void reset_job_file_handles();

}  // namespace data
