#pragma once
// The key-file implementations of the job-book operations, the procedures
// of keyfile_store(). data/job_files.h declares the same operations for the
// callers, which reach them through the store installed.
#include <cstdint>
#include <string>

#include "data/job_store.h"

namespace data::keyfiles {

[[nodiscard]] base::Status flush_job_files();
[[nodiscard]] base::Status close_job_files();
[[nodiscard]] base::Status read_line(const std::string& code, JobRecord& out);
[[nodiscard]] base::Status step_line(LineStep step, std::string& key, JobRecord& out);
[[nodiscard]] base::Status add_line(const JobRecord& r);
[[nodiscard]] base::Status change_line(const JobRecord& old_r, const JobRecord& new_r);
[[nodiscard]] base::Status delete_job(const std::string& job_number, const DeleteOptions& options);
[[nodiscard]] base::Status update_line(const JobRecord& r);
[[nodiscard]] base::Status read_history(const std::string& month_key, HistoryRecord& out);
[[nodiscard]] base::Status post_history(const Posting& p);
[[nodiscard]] base::Status count_jobs_and_lines(std::int32_t& jobs, std::int32_t& lines);

}  // namespace data::keyfiles
