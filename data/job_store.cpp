/*
 * Hands each operation on the job files to one store, the installed one or else the key files, so
 * callers need not know which is in use. It also counts the read views held, so that overlapping
 * views share one snapshot of the store: the first to begin opens it and the last to end closes
 * it.
 */
#include "data/job_store.h"

#include "data/keyfile_store.h"

namespace data {

namespace {

// Null until a store is installed; job_store then falls back to the key files.
const JobStore* installed = nullptr;

// The report views held, of which the first began the store's snapshot.
int views_held = 0;

}  // namespace

// Only the address is kept, so the store must outlive every later call. Install it while no view
// is held, because the last view to end asks job_store() afresh and would close the snapshot on a
// store that did not open it.
void install_job_store(const JobStore& store) { installed = &store; }

const JobStore& job_store() { return installed ? *installed : keyfile_store(); }

// The operations of data/job_files.h, each handed to the store installed.

base::Status flush_job_files() { return job_store().flush(); }

base::Status close_job_files() { return job_store().close(); }

base::Status read_line(const std::string& code, JobRecord& out) { return job_store().read_line(code, out); }

base::Status step_line(LineStep step, std::string& key, JobRecord& out) {
    return job_store().step_line(step, key, out);
}

base::Status add_line(const JobRecord& r) { return job_store().add_line(r); }

base::Status change_line(const JobRecord& old_r, const JobRecord& new_r) {
    return job_store().change_line(old_r, new_r);
}

base::Status delete_job(const std::string& job_number, const DeleteOptions& options) {
    return job_store().delete_job(job_number, options);
}

base::Status update_line(const JobRecord& r) { return job_store().update_line(r); }

base::Status read_history(const std::string& month_key, HistoryRecord& out) {
    return job_store().read_history(month_key, out);
}

base::Status post_history(const Posting& p) { return job_store().post_history(p); }

base::Status count_jobs_and_lines(std::int32_t& jobs, std::int32_t& lines) {
    return job_store().count_jobs_and_lines(jobs, lines);
}

base::Status count_history_months(std::int32_t& months) { return job_store().count_history_months(months); }

base::Status step_walk(Walk walk, LineStep step, std::string& key, std::string& record) {
    return job_store().step_walk(walk, step, key, record);
}

base::Status find_line_key(KeyLookup lookup, const std::string& code, std::string& found) {
    return job_store().find_line_key(lookup, code, found);
}

base::Status hold_job_book_alone(std::string& others_in) { return job_store().hold_alone(others_in); }

void release_job_book() { job_store().release_alone(); }

// Meant for a hold that failed. The others in the job book are named only for kAccessDenied; any
// other status is given as an error instead.
std::string job_book_alone_refusal(const std::string& what, base::Status held, const std::string& others_in) {
    const std::string needs = "The " + what + " needs the job book to itself";
    return held == base::Status::kAccessDenied ? needs + "; also in: " + others_in + "."
                                               : needs + ", and it could not be had (error " + base::to_string(held) +
                                                     ").";
}

base::Status lock_job_for_edit(const std::string& job_number, std::string& holder) {
    return job_store().lock_job_for_edit(job_number, holder);
}

void unlock_job(const std::string& job_number) { job_store().unlock_job(job_number); }

base::Status update_line_as_read(const JobRecord& old_r, const JobRecord& new_r) {
    return job_store().update_line_as_read(old_r, new_r);
}
int job_book_news_descriptor() { return job_store().news_descriptor(); }

std::uint64_t others_saves() { return job_store().others_saves(); }
std::string job_store_problem() { return job_store().problem(); }

// Beginning a view that is already held changes nothing. If the store refuses, neither the count
// nor held_ has changed, so the view can be begun again later and end() does nothing meanwhile.
base::Status ReadSnapshot::begin(std::string& why) {
    if (held_) return base::Status::kOk;
    if (views_held == 0) {
        if (const base::Status rc = job_store().begin_snapshot(why); rc != base::Status::kOk) return rc;
    }
    ++views_held;
    held_ = true;
    return base::Status::kOk;
}

void ReadSnapshot::end() {
    if (!held_) return;
    // Cleared before the count drops, so a second end() cannot take away another view's share.
    // With two views held the count goes from 2 to 1 to 0, and only the last step closes the
    // snapshot, in whichever order they end.
    held_ = false;
    if (--views_held == 0) job_store().end_snapshot();
}

}  // namespace data
