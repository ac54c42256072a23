#pragma once
// The mark of unflushed changes: a small file, Unflushed.LW, beside the job
// files. It is made and committed before the first write after a clean point
// (the files opened or flushed) and removed after the flush that makes every
// header current, so a run that stops between the two leaves it behind and
// the next start knows the headers on disk are behind the files. While a job
// is being deleted it names the job ("delete W95001"), so that a recovery
// finishes a delete that was cut off instead of keeping half a job.
#include <string>

#include "base/status.h"

namespace data {

inline constexpr const char* kUnflushedMarkName = "Unflushed.LW";
// The redo journal of the job files opened for writing (keyfile/journal.h):
// while it is open a command is whole or absent after any stop, so the
// calls below make no mark; they mark what is written without it.
inline constexpr const char* kJournalName = "Journal.LW";

// Makes the mark unless this run has made it since the last clean point.
[[nodiscard]] base::Status mark_unflushed();
// The mark, naming the job (its six-character number) whose lines are being
// deleted; made when missing.
[[nodiscard]] base::Status mark_job_delete(const std::string& job_number);
// A job number about to get a new line: a delete it names is over.
[[nodiscard]] base::Status note_job_reused(const std::string& job_number);
// Removes the mark this run made: every header is current. A mark this run
// did not make (one left by an earlier run) stays for the recovery.
[[nodiscard]] base::Status end_unflushed_period();
// Removes the mark whoever made it (the rebuild, once every file is made
// again). Not finding it is no failure.
[[nodiscard]] base::Status clear_unflushed_mark();

// Whether the mark lies in the current directory.
bool unflushed_mark_present();
// The job the mark names as being deleted, "" for none.
std::string marked_job_delete();

// Forgets that this run made the mark (tests, and a start on other files).
void reset_unflushed_mark();

}  // namespace data
