/*
 * Holds the shared file numbers and record counts, zero at start and after a reset.
 */
#include "data/job_file_handles.h"

#include "data/job_store.h"

namespace data {

JobFileNumbers job_file_numbers;
RecordCounts record_counts;

void reset_job_file_handles() {
    job_file_numbers = {};
    record_counts = {};
    install_job_store(keyfile_store());
}

}  // namespace data
