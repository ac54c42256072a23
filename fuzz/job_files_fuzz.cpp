// The job-file operations on the six files, fuzzed: every input is a
// sequence of adds, changes and deletes of lines, Costs & Estimates updates,
// flushes, closes and reopens and rebuilds on files that start empty, as the
// program makes them. After the sequence the files are closed and the whole
// consistency check of lwtool check runs: any finding is a fault (abort), as
// are a refused open and a failed rebuild. Input: requests of five bytes
// (request, job number low, job number high, line and status, month).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/byte_order.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/rebuild.h"
#include "data/unflushed_marker.h"
#include "fuzz_dir.h"
#include "keyfile/file_manager.h"
#include "keyfile/manager_state.h"
#include "tools/check.h"

using base::Status;

namespace {

constexpr char kStatuses[] = {'L', 'P', 'N', 'Y', 'C', ' '};

void open_or_abort() {
    if (data::open_job_files().status != Status::kOk) std::abort();
}

// A line from the request's bytes: 64 job numbers over two letters and two
// years, so that lines meet; a continuation line has no date, as the editor
// keeps it.
data::JobRecord line_of(unsigned job, unsigned line_status, unsigned month) {
    data::JobRecord r;
    const unsigned n = job % 64;
    r.code = std::string(1, n < 32 ? 'W' : 'A') + (n % 2 ? "95" : "96") + "00" + std::to_string(n % 10) +
             std::to_string(line_status % 4);
    r.description = data::padded_text("Job " + std::to_string(job), data::kDescriptionSize);
    r.status = kStatuses[(line_status / 4) % 6];
    if (r.status != 'L' && r.status != ' ') r.bid = base::Money{static_cast<std::int64_t>(job) * 10'000};
    if (data::line_number(r) == 0 && r.bid.raw > 0) {
        r.month = static_cast<std::int16_t>(month % 13);
        r.day = static_cast<std::int16_t>(r.month > 0 ? 1 + month % 28 : 0);
        r.year = static_cast<std::int16_t>(r.month > 0 ? 1995 + month % 2 : 0);
    }
    return r;
}

void rebuild_or_abort() {
    if (data::close_job_files() != Status::kOk) std::abort();
    if (data::rebuild_job_files({.mode = data::RebuildMode::kPack}).status != Status::kOk) std::abort();
    open_or_abort();
}

void run(const std::uint8_t* q) {
    const unsigned job = base::get16(q + 1);
    const data::JobRecord r = line_of(job, q[3], q[4]);
    data::JobRecord old;
    switch (q[0] % 8) {
        case 0:
        case 1:
            // A line of a job whose line 0 is missing is what the editor never makes.
            if (data::line_number(r) == 0 || data::read_line(r.code.substr(0, 6) + "0", old) == Status::kOk)
                base::ignore_status(data::add_line(r));
            break;
        case 2:
            if (data::read_line(r.code, old) == Status::kOk) base::ignore_status(data::change_line(old, r));
            break;
        case 3:
            base::ignore_status(data::delete_job(r.code.substr(0, 6)));
            break;
        case 4:
            if (data::read_line(r.code, old) == Status::kOk) {
                old.billed = base::Money{static_cast<std::int64_t>(job) * 100};
                old.costs = base::Money{static_cast<std::int64_t>(q[4]) * 100};
                base::ignore_status(data::update_line(old));
            }
            break;
        case 5:
            base::ignore_status(data::flush_job_files());
            break;
        case 6:
            if (data::close_job_files() != Status::kOk) std::abort();
            open_or_abort();
            break;
        default:
            rebuild_or_abort();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_work_dir();
    fuzz_support::empty_work_dir();
    keyfile::reset_index_manager();
    data::reset_unflushed_mark();
    keyfile::set_node_cache((size & 1) != 0);
    base::ignore_status(keyfile::start_index_manager(3, 2));  // just reset: it starts
    open_or_abort();
    for (std::size_t i = 0; i + 5 <= size && i < 5 * 1024; i += 5) run(data + i);
    if (data::close_job_files() != Status::kOk) std::abort();
    base::ignore_status(keyfile::end_index_manager());  // started above
    if (!tools::check_data_dir().problems.empty()) std::abort();
    return 0;
}
