/*
 * Wraps the six positioning reads of a JobFiles so that a failure is shown once and then repeated
 * without reading. Both kinds of wrapper, with and without a key, run through read_or_told, which
 * keeps its state in the caller's ReadFailures.
 */
#include "jobs/reported_reads.h"

#include "jobs/messages.h"

namespace jobs {

namespace {

template <typename Read>
base::Status read_or_told(ReadFailures& failures, const Read& read) {
    // On this path the record is not filled, so callers must look at the status first.
    if (failures.told != kStatusOk) return failures.told;
    const base::Status status = read();
    if (is_read_failure(status)) {
        // Set before the box opens, so a read made meanwhile returns at once instead of opening
        // another.
        failures.told = status;
        report_file_error(status, "JobEdit");
    }
    return status;
}

}  // namespace

bool is_read_failure(base::Status status) {
    // Lists the ordinary outcomes; a status not named here counts as a failure.
    return !(status == kStatusOk || status == kStatusNotFound || status == base::Status::kEndOfIndex ||
             status == base::Status::kTopOfIndex || status == base::Status::kEmptyIndex);
}

JobFiles reporting_read_failures(const JobFiles& files, ReadFailures& failures) {
    JobFiles out = files;
    const auto step = [&failures](std::function<base::Status(data::JobRecord&)> read) {
        return [&failures, read](data::JobRecord& r) {
            const auto once = [&] { return read(r); };
            return read_or_told(failures, once);
        };
    };
    const auto look_up = [&failures](std::function<base::Status(const std::string&, data::JobRecord&)> read) {
        return [&failures, read](const std::string& key, data::JobRecord& r) {
            const auto once = [&] { return read(key, r); };
            return read_or_told(failures, once);
        };
    };
    out.get_first = step(files.get_first);
    out.get_last = step(files.get_last);
    out.get_next = step(files.get_next);
    out.get_prev = step(files.get_prev);
    out.get_ge = look_up(files.get_ge);
    out.get_eq = look_up(files.get_eq);
    return out;
}

}  // namespace jobs
