#pragma once
// The job book behind one plain record of procedures, as the platform layer
// is behind its backend: the key files of data/job_files.h (the default) or
// a database. Every operation of data/job_files.h and the walks of the
// reports, exports and the job list go through the store installed, so no
// command above data/ knows which one it uses. Statuses are the index
// manager's (kOk, kNotFound, kEndOfIndex, ...) whatever the store.
#include <cstdint>
#include <string>
#include <utility>

#include "base/status.h"
#include "data/job_files.h"

namespace data {

// The walks in key order over the records in their file layout: the job
// lines by job code (JobNdx.KTB), the line 0 of each job by date key and
// job code (JobDate.KTB), the months of the history (YTDndx.KTB).
enum class Walk { kJobCodes, kJobDates, kHistoryMonths };

// Look-ups of job codes alone, which leave the line last read as it was:
// the last code, the code itself, the code after it.
enum class KeyLookup { kLast, kEqual, kNext };

struct JobStore {
    const char* name;  // "key files", for messages and About
    base::Status (*flush)();
    base::Status (*close)();
    base::Status (*read_line)(const std::string& code, JobRecord& out);
    base::Status (*step_line)(LineStep step, std::string& key, JobRecord& out);
    base::Status (*add_line)(const JobRecord& r);
    base::Status (*change_line)(const JobRecord& old_r, const JobRecord& new_r);
    base::Status (*delete_job)(const std::string& job_number, const DeleteOptions& options);
    base::Status (*update_line)(const JobRecord& r);
    base::Status (*read_history)(const std::string& month_key, HistoryRecord& out);
    base::Status (*post_history)(const Posting& p);
    base::Status (*count_jobs_and_lines)(std::int32_t& jobs, std::int32_t& lines);
    base::Status (*count_history_months)(std::int32_t& months);
    // key in and out as for step_line; record in the layout of its file.
    base::Status (*step_walk)(Walk walk, LineStep step, std::string& key, std::string& record);
    base::Status (*find_line_key)(KeyLookup lookup, const std::string& code, std::string& found);
    // The job book for this session alone (a close-out, rebuild or restore):
    // kOk, or kAccessDenied with who else is in, as "anna on office-pc
    // (/dev/pts/3), bo on shop (/dev/pts/1)". Until released no new session
    // comes in.
    base::Status (*hold_alone)(std::string& others_in);
    void (*release_alone)();
    // The lock of one job while its lines are edited, by its six-character
    // number: kOk, or kAccessDenied with who holds it ("anna on office-pc").
    // Taken again by the same session it stacks: each lock has its unlock.
    base::Status (*lock_job_for_edit)(const std::string& job_number, std::string& holder);
    void (*unlock_job)(const std::string& job_number);
    // update_line, refused with kChangedElsewhere when the line on file is
    // no longer old_r (another session changed or removed it).
    base::Status (*update_line_as_read)(const JobRecord& old_r, const JobRecord& new_r);
    // Other sessions' saves, told while the program waits for the user: the
    // descriptor a wait also wakes on (-1: none, as on the key files), and
    // how many saves of other sessions have been told so far in this run,
    // taking what has come. Whoever follows them keeps the count last seen.
    int (*news_descriptor)();
    std::uint64_t (*others_saves)();
    // What the last failing operation met, for the user ("The database
    // cannot be reached: ..." with kNotReady); "" where the status says it.
    std::string (*problem)();
    // The reads until end_snapshot see the job book as it stood at the
    // first of them, whatever other sessions save meanwhile; why not in why.
    base::Status (*begin_snapshot)(std::string& why);
    void (*end_snapshot)();
};

// The key files in the current directory.
const JobStore& keyfile_store();

// The store every operation goes to; the key files until another is
// installed, and again after reset_job_file_handles().
void install_job_store(const JobStore& store);
const JobStore& job_store();

[[nodiscard]] base::Status count_history_months(std::int32_t& months);
[[nodiscard]] base::Status step_walk(Walk walk, LineStep step, std::string& key, std::string& record);
[[nodiscard]] base::Status find_line_key(KeyLookup lookup, const std::string& code, std::string& found);
[[nodiscard]] base::Status hold_job_book_alone(std::string& others_in);
void release_job_book();
// Why the command named by what ("close-out", "rebuild") cannot have the job
// book alone: "The rebuild needs the job book to itself; also in: anna on
// office-pc (/dev/pts/3)." for the status and others of hold_job_book_alone.
std::string job_book_alone_refusal(const std::string& what, base::Status held, const std::string& others_in);
[[nodiscard]] base::Status lock_job_for_edit(const std::string& job_number, std::string& holder);
void unlock_job(const std::string& job_number);
[[nodiscard]] base::Status update_line_as_read(const JobRecord& old_r, const JobRecord& new_r);
int job_book_news_descriptor();
std::uint64_t others_saves();
std::string job_store_problem();

// One consistent view of the job book for a report's or an export's walks,
// from begin() until end() or its end: on the database a read-only
// snapshot, on the key files (which no other program changes meanwhile)
// nothing. A view begun while another is held shares it.
class ReadSnapshot {
public:
    ReadSnapshot() = default;
    ~ReadSnapshot() { end(); }
    ReadSnapshot(ReadSnapshot&& other) noexcept : held_(std::exchange(other.held_, false)) {}
    ReadSnapshot& operator=(ReadSnapshot&& other) noexcept {
        if (this != &other) {
            end();
            held_ = std::exchange(other.held_, false);
        }
        return *this;
    }
    [[nodiscard]] base::Status begin(std::string& why);
    void end();

private:
    bool held_ = false;
};

}  // namespace data
