/*
 * Defines the shared tables of file numbers and record counts, zeroed together.
 */
#include "data/job_file_handles.h"

namespace core {

std::array<std::array<std::int16_t, 4>, 2> FileHandle{};
std::array<std::array<std::int32_t, 3>, 2> RecordCount{};

void reset_job_file_handles() {
    FileHandle = {};
    RecordCount = {};
}

}  // namespace core
