#pragma once
// Bringing job lines in from a CSV file: the export's own form
// (reporting/job_export.h) or a spreadsheet's (data/csv_reader.h,
// data/job_import_rows.h).
//
// The plan reads every row and judges it as the job screen judges what is
// typed, and against the job files and the rows before it: a line already
// on file or earlier in the file is refused, a line 1 to 9 needs its job's
// line 0 on file or accepted in an earlier row, and no month of the bid
// history may leave its range. Every refusal names its row and column, in
// the order of the file.
//
// The write adds the lines as the job screen adds them (data::add_line:
// keys and history) to a copy of the six files in a scratch directory
// beside them, which is closed (every file committed) before anything of
// the job book is touched. Then, with the mark of unflushed changes made,
// the copies are renamed over the six files, Jobs.KTB first, and the mark
// is removed. A stop before Jobs.KTB is renamed leaves the job book as it
// was; a stop after it leaves Jobs.KTB with every line in, and the mark
// makes the next start rebuild the indexes and the history from it, as
// after a rebuild cut off (data/rebuild.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "data/csv_reader.h"
#include "data/job_import_rows.h"
#include "data/job_record.h"

namespace data {

struct ImportPlan {
    // Why the file cannot be read as job lines at all; nothing is to be
    // written then, and the figures below are empty.
    std::string failure;
    CsvEncoding encoding = CsvEncoding::kUtf8;
    char separator = ',';
    std::int64_t rows = 0;                    // rows after the header that hold anything
    std::int64_t refused_rows = 0;            // of them
    std::vector<JobRecord> lines;             // the rows that pass, in file order
    std::vector<ImportRefusal> refusals;      // in file order, one or more per refused row
    std::vector<std::string> unread_columns;  // header names of the columns not read
};

struct ImportPlanOptions {
    // The directory holds no job files yet: nothing is on file, and none
    // need be open.
    bool no_job_files = false;
};

// Needs the six job files open (read-only is enough) unless there are
// none; reads nothing else.
ImportPlan plan_job_import(std::string_view csv_bytes, const ImportPlanOptions& options = {});

struct ImportWrite {
    base::Status status = base::Status::kOk;
    std::string failed_file;  // the file whose copy, write or rename failed
    // False after a failure once the copies began to replace the job
    // files: Jobs.KTB holds every line, its indexes and history do not yet;
    // the mark stays, so the next start (or lwtool rebuild) makes them.
    bool files_usable = true;
    // With the job book on a database server: what the server said.
    std::string database_message;
};

// Adds the lines to the job files of the current directory, all of them or
// none, as above; the directory holds all six files or none of them. Needs
// the index manager started and the six files closed; leaves them closed.
// With the job book on a database server, the lines go into it in one
// transaction instead.
ImportWrite write_job_import(const std::vector<JobRecord>& lines);

// "The import stopped: JobNdx.KTB could not be written (error -2, the disk
// is full). The job files are as they were."
std::string import_failure_text(const ImportWrite& w);

enum class ImportOutcome {
    kChecked,         // validated only
    kWritten,         // the lines are in
    kNothingWritten,  // refused rows, no lines, or a failure
};

// "120 rows read (Windows-1252, semicolons): 118 lines imported, 2 rows
// refused. Columns not read: Client."
std::string import_summary(const ImportPlan& plan, ImportOutcome outcome);

// "row 7, column F (Bid Date): ..." for lwtool and the list of the screen.
std::string refusal_text(const ImportRefusal& r);

}  // namespace data
