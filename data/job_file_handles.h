#pragma once
// The index-manager file numbers of the job and history files, and the
// record counts shown on the status line.
#include <array>
#include <cstdint>

namespace core {

// Index-manager file numbers: set 0 the job files (Jobs.KTB, JobNdx.KTB,
// JobNos.KTB, JobDate.KTB), set 1 the history files (YTD.KTB, YTDndx.KTB).
extern std::array<std::array<std::int16_t, 4>, 2> FileHandle;
// RecordCount[0][0] lines in Jobs.KTB, RecordCount[0][2] jobs (keys of JobNos.KTB).
extern std::array<std::array<std::int32_t, 3>, 2> RecordCount;

void reset_job_file_handles();

}  // namespace core
