#pragma once
// The rebuild of the job files: Jobs.KTB packed into a fresh file, and the
// three job indexes and the monthly history made again from the lines kept.
// Shared by the program (File menu and start-up, with its screen in maint/)
// and lwtool; progress is reported through callbacks, so no screen code is
// here.
//
// In order, each step named to the caller:
//   removing deleted records   the kept lines are copied into temp.KTB, which
//                              is committed; nothing else has been touched,
//                              so a failure here leaves every file as it was
//   clearing the history       YTD.KTB and YTDndx.KTB made again, empty
//   creating new files         JobNdx.KTB, JobNos.KTB and JobDate.KTB likewise
//   rebuilding the indexes     the keys and the history of temp.KTB's lines
//                              written and committed; then Jobs.KTB becomes
//                              Jobs.bak (a second name, so Jobs.KTB never
//                              goes missing) and temp.KTB is renamed over
//                              Jobs.KTB in one step
// No rebuild replaces a Jobs.bak that is there: names match in any case, so
// it may be the close-out's JOBS.BAK, the only copy of the jobs it removed
// (and, after a close-out that was cut off, of the jobs as they were). The
// old Jobs.KTB then goes to Jobs.rcv instead.
// The directory is marked as holding unflushed changes (unflushed_marker.h)
// from the start to the end, so a rebuild cut off anywhere is run again at
// the next start; temp.KTB left behind says the same.
//
// A line is kept when its record holds a job line (holds_job_line), its job
// code was not kept before, and it is not one of the freed records. For
// packing (the files were closed cleanly) the freed records are those of the
// header's free chain and the records are those the header counts; for a
// recovery neither header field can be trusted, so every whole record slot up
// to the file's length is read, and a record whose first three bytes are a
// free-chain link is taken for a freed one. The lines of a job whose delete
// was cut off (the mark names it) are left out, which finishes the delete.
// Other records left out are damaged: counted, numbered, kept in the file
// the old Jobs.KTB went to.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/status.h"

namespace data {

inline constexpr const char* kRebuildTempName = "temp.KTB";
inline constexpr const char* kRebuildBackupName = "Jobs.bak";
inline constexpr const char* kRecoveryBackupName = "Jobs.rcv";

enum class RebuildMode {
    kPack,     // the File menu: the files were closed cleanly
    kRecover,  // the last run did not end cleanly, or a header is damaged
};

enum class RebuildStep { kRemovingDeleted, kClearingHistory, kCreatingFiles, kRebuildingIndexes };
enum class RebuildPhase { kPacking, kIndexing };

struct RebuildProgress {
    std::function<void(RebuildStep)> step;
    // Percent 0 to 99 while a phase runs (only when it changes), 100 at its end.
    std::function<void(RebuildPhase, int percent)> percent;
};

struct RebuildOptions {
    RebuildMode mode = RebuildMode::kPack;
    RebuildProgress progress{};
};

struct RebuildResult {
    base::Status status = base::Status::kOk;
    std::string failed_file;  // the file whose creation, write or rename failed
    // False after a failure once the indexes were begun: they do not match
    // Jobs.KTB, which is as it was, and a rebuild with room is needed (the
    // mark stays, so the next start runs it).
    bool indexes_usable = true;
    std::int64_t lines = 0;                      // lines kept, now records 1 to lines of Jobs.KTB
    std::int64_t jobs = 0;                       // of them line 0s
    std::int64_t freed_records = 0;              // freed records left out
    std::int64_t deleted_lines = 0;              // lines of a job whose delete was cut off
    std::string backup_name;                     // where the old Jobs.KTB went
    std::vector<std::uint32_t> damaged_records;  // record numbers in backup_name
    std::int64_t history_months = 0;
};

// The name the old Jobs.KTB will be kept under by a rebuild started now.
std::string rebuild_backup_name();

// Needs the index manager started and the six files closed; leaves them
// closed. Jobs.KTB missing is an empty file.
RebuildResult rebuild_job_files(const RebuildOptions& options);

// Why a rebuild failed, for the user: what was left as it was and what to
// do ("The rebuild stopped: temp.KTB could not be written (error -2, the
// disk is full). Jobs.KTB and its indexes are as they were.").
std::string rebuild_failure_text(const RebuildResult& r);

// "2 damaged records were left out; they are kept in Jobs.bak" (or the
// file the old Jobs.KTB went to), "" for none.
std::string damaged_records_text(const RebuildResult& r);

}  // namespace data
