/*
 * Puts the key files behind the JobStore record. Line and history operations go straight to the
 * procedures of data::keyfiles; the walks and key look-ups are built here on the keyfile layer,
 * with file numbers taken from job_file_numbers at each call. The operations that exist for
 * several sessions, such as locks, news and snapshots, have nothing to do here and answer at once
 * with success or an empty result.
 */
#include "data/keyfile_store.h"

#include "data/job_file_handles.h"
#include "data/job_keys.h"
#include "keyfile/file_manager.h"
#include "keyfile/key_operations.h"

namespace data {

namespace {

using base::Status;

// The index file that gives a walk its order and the data file its records are read from.
struct WalkFiles {
    int index;
    int data;
};

// The two job walks share one data file and differ only in the index, so the same records come
// back in another order.
WalkFiles files_of(Walk walk) {
    switch (walk) {
        case Walk::kJobCodes:
            return {job_file_numbers.job_codes, job_file_numbers.jobs};
        case Walk::kJobDates:
            return {job_file_numbers.job_dates, job_file_numbers.jobs};
        case Walk::kHistoryMonths:
            return {job_file_numbers.history_months, job_file_numbers.history};
    }
    // Reached only by a value outside the enum; both numbers are then 0.
    return {};
}

// The key goes by reference into each keyfile call along with the record; the status of that call
// is passed on as it is, so the end of a walk reaches the caller unchanged.
Status keyfile_step_walk(Walk walk, LineStep step, std::string& key, std::string& record) {
    const WalkFiles f = files_of(walk);
    switch (step) {
        case LineStep::kFirst:
            return keyfile::read_first(f.index, f.data, key, record);
        case LineStep::kNext:
            return keyfile::read_next(f.index, f.data, key, record);
        case LineStep::kPrevious:
            return keyfile::read_previous(f.index, f.data, key, record);
        case LineStep::kLast:
            return keyfile::read_last(f.index, f.data, key, record);
        case LineStep::kAtOrAfter:
            return keyfile::find_at_or_after(f.index, f.data, key, record);
    }
    return Status::kOk;
}

// Works on the job-code index alone: the record number found is dropped and no data file is read.
// With kEqual the answer is the status only, and found stays as the caller passed it.
Status keyfile_find_line_key(KeyLookup lookup, const std::string& code, std::string& found) {
    const int index = job_file_numbers.job_codes;
    std::int32_t record = 0;
    switch (lookup) {
        case KeyLookup::kLast:
            return keyfile::last_key(index, found, record);
        case KeyLookup::kEqual:
            return keyfile::find_key(index, padded_text(code, kJobIndexKeySize), record);
        case KeyLookup::kNext:
            // next_key takes no starting key, so the index is first placed on code. When that
            // fails, its status is returned and no following key is looked for.
            if (const Status rc = keyfile::find_key(index, padded_text(code, kJobIndexKeySize), record);
                rc != Status::kOk) {
                return rc;
            }
            return keyfile::next_key(index, found, record);
    }
    return Status::kOk;
}

Status keyfile_count_history_months(std::int32_t& months) {
    int length = 0;
    int handle = 0;
    // Only the count is wanted; length and handle are there because data_info fills them too.
    return keyfile::data_info(job_file_numbers.history, length, months, handle);
}

// The directory's lock keeps every other program out already.
Status keyfile_hold_alone(std::string& others_in) {
    // Emptied so that a caller using one string again does not show names from an earlier refusal.
    others_in.clear();
    return Status::kOk;
}

// One program has the directory: nobody else edits, nobody else changes a
// line read.
Status keyfile_lock_job_for_edit(const std::string&, std::string& holder) {
    holder.clear();
    return Status::kOk;
}

// The line as read is not compared, so this is a plain update_line with the new record.
Status keyfile_update_line_as_read(const JobRecord&, const JobRecord& new_r) {
    return keyfiles::update_line(new_r);
}

}  // namespace

const JobStore& keyfile_store() {
    // Built once and kept for the whole run, so references to it stay valid. The initialisers must
    // stand in the order of JobStore's members, and the lambdas capture nothing, which lets them
    // become plain function pointers.
    static const JobStore store = {
        .name = "key files",
        .flush = keyfiles::flush_job_files,
        .close = keyfiles::close_job_files,
        .read_line = keyfiles::read_line,
        .step_line = keyfiles::step_line,
        .add_line = keyfiles::add_line,
        .change_line = keyfiles::change_line,
        .delete_job = keyfiles::delete_job,
        .update_line = keyfiles::update_line,
        .read_history = keyfiles::read_history,
        .post_history = keyfiles::post_history,
        .count_jobs_and_lines = keyfiles::count_jobs_and_lines,
        .count_history_months = keyfile_count_history_months,
        .step_walk = keyfile_step_walk,
        .find_line_key = keyfile_find_line_key,
        .hold_alone = keyfile_hold_alone,
        .release_alone = [] {},
        .lock_job_for_edit = keyfile_lock_job_for_edit,
        .unlock_job = [](const std::string&) {},
        .update_line_as_read = keyfile_update_line_as_read,
        // One program at a time on the directory: nobody else saves.
        .news_descriptor = [] { return -1; },
        .others_saves = [] { return std::uint64_t{0}; },
        .problem = [] { return std::string(); },
        .begin_snapshot = [](std::string&) { return Status::kOk; },
        .end_snapshot = [] {},
    };
    return store;
}

}  // namespace data
