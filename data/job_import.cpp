#include "data/job_import.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/history_record.h"
#include "data/job_book_files.h"
#include "data/job_files.h"
#include "data/job_keys.h"
#include "data/unflushed_marker.h"
#include "os/copy_file.h"
#include "os/file_services.h"
#include "os/scratch_dir.h"

namespace data {

using base::Status;

namespace {

constexpr const char* kJobsName = "Jobs.KTB";

// An index without keys answers kEmptyIndex rather than kNotFound; both mean that the record is
// not there, not that the read failed.
bool missing(Status rc) { return rc == Status::kNotFound || rc == Status::kEmptyIndex; }

std::string line_text(const std::string& code) {
    return "job " + code.substr(0, 6) + " line " + code.substr(6, 1);
}

// The checks of a row against the job files and the rows before it.
class RowSequence {
public:
    RowSequence(const ColumnMap& map, const ImportPlanOptions& options, ImportPlan& plan)
        : map_(map), options_(options), plan_(plan) {}

    // False after a read of the files failed (plan.failure says which).
    bool take(const CsvRow& row) {
        RowReading r = read_job_row(map_, row);
        // A blank row is passed over before the count. Every counted row then ends either in
        // plan.lines or in refused_rows, unless a read fails.
        if (r.blank) return true;
        ++plan_.rows;
        if (r.code_read && !judge_code(row.number, r)) return false;
        // Runs only on a row with no refusal so far, so a refused row adds nothing to the month
        // totals that later rows are judged against.
        if (r.refusals.empty() && !judge_history(row.number, r)) return false;
        const std::string code = job_code_of(r.line);
        if (!r.refusals.empty()) {
            ++plan_.refused_rows;
            if (r.code_read && line_number(r.line) == 0) refused_line0_[code.substr(0, 6)] = row.number;
            // A row's reasons in the order of its columns.
            std::stable_sort(
                r.refusals.begin(), r.refusals.end(),
                [](const ImportRefusal& a, const ImportRefusal& b) { return a.field < b.field; });
            for (ImportRefusal& x : r.refusals) plan_.refusals.push_back(std::move(x));
            return true;
        }
        if (line_number(r.line) == 0) accepted_line0_[code.substr(0, 6)] = job_month_key(r.line);
        plan_.lines.push_back(r.line);
        return true;
    }

private:
    void refuse(RowReading& r, std::int64_t row, ImportColumn c, std::string reason) {
        // A month's job count can overflow without a bid amount column: told at the status.
        const int given = map_.field[static_cast<std::size_t>(c)];
        const int field = given >= 0 ? given : map_.field[static_cast<std::size_t>(ImportColumn::kStatus)];
        r.refusals.push_back(
            {.row = row, .field = field, .column = column_label(map_, field), .reason = std::move(reason)});
    }

    // Whether a code is on file; false with the failure noted when the
    // index cannot be read.
    bool on_file(const std::string& code, bool& found) {
        // A code that is found becomes the data file's current record, so planning moves that
        // position.
        found = false;
        // Without job files nothing can be on file, and the index is not touched.
        if (options_.no_job_files) return true;
        JobRecord ignored;
        const Status rc = read_line(code, ignored);
        found = rc == Status::kOk;
        if (found || missing(rc)) return true;
        plan_.failure = "JobNdx.KTB could not be read (error " + base::to_string(rc) + ")";
        return false;
    }

    bool judge_code(std::int64_t row, RowReading& r) {
        const std::string code = job_code_of(r.line);
        const std::string number = code.substr(0, 6);
        // try_emplace keeps the first row, so a third duplicate still points to the first. A row
        // claims its code even when it is refused itself.
        const auto [first, added] = first_row_.try_emplace(code, row);
        if (!added) {
            refuse(r, row, ImportColumn::kJobNumber,
                   line_text(code) + " is also in row " + std::to_string(first->second));
            return true;
        }
        bool found = false;
        if (!on_file(code, found)) return false;
        if (found) {
            refuse(r, row, ImportColumn::kJobNumber, line_text(code) + " is already on file");
            return true;
        }
        if (line_number(r.line) == 0 || accepted_line0_.contains(number)) return true;
        if (!on_file(number + "0", found)) return false;
        if (found) return true;
        const auto refused = refused_line0_.find(number);
        refuse(r, row, ImportColumn::kLine,
               refused != refused_line0_.end()
                   ? "line 0 of job " + number + " (row " + std::to_string(refused->second) + ") is refused"
                   : "line 0 of job " + number + " is neither on file nor in an earlier row");
        return true;
    }

    // The month's totals with this line posted, as the files hold them and
    // the rows before add to them.
    bool judge_history(std::int64_t row, RowReading& r) {
        std::string job_month;
        if (!month_of_job(r.line, job_month)) return false;
        const Posting p = line_posting(r.line, job_month);
        // A status that is not counted leaves the totals alone, so it cannot overflow them.
        if (!counts_in_history(p.status)) return true;
        const std::string key = padded_text(p.month_key, kMonthKeySize);
        // The stored record is read once per month; from then on the map holds it with the
        // postings of the accepted rows added. Three rows of one month cost one read, and the
        // third is judged on top of the first two.
        auto it = months_.find(key);
        if (it == months_.end()) {
            HistoryRecord stored;
            const Status rc = options_.no_job_files ? Status::kNotFound : read_history(p.month_key, stored);
            if (rc != Status::kOk && !missing(rc)) {
                plan_.failure = "YTD.KTB could not be read (error " + base::to_string(rc) + ")";
                return false;
            }
            it = months_.emplace(key, rc == Status::kOk ? stored : empty_history(key)).first;
        }
        // Posted to a copy, so that a posting that does not fit leaves the month's totals as they
        // were for the rows that follow.
        HistoryRecord next = it->second;
        if (!apply_posting(next, p)) {
            refuse(r, row, ImportColumn::kBid,
                   "the bid history of month \"" + key + "\" would go beyond what it can hold");
            return true;
        }
        it->second = next;
        return true;
    }

    // The month key the line's job is posted under: its line 0's, from an
    // earlier row or from the file.
    bool month_of_job(const JobRecord& line, std::string& job_month) {
        job_month = job_month_key(line);
        if (line_number(line) == 0) return true;
        const std::string number = job_code_of(line).substr(0, 6);
        if (const auto it = accepted_line0_.find(number); it != accepted_line0_.end()) {
            job_month = it->second;
            return true;
        }
        if (options_.no_job_files) return true;
        JobRecord first;
        const Status rc = read_line(number + "0", first);
        if (rc == Status::kOk) job_month = job_month_key(first);
        if (rc == Status::kOk || missing(rc)) return true;
        plan_.failure = "JobNdx.KTB could not be read (error " + base::to_string(rc) + ")";
        return false;
    }

    // These three are references: the map, the options and the plan must outlive the sequence, and
    // results go straight into the caller's plan.
    const ColumnMap& map_;
    const ImportPlanOptions& options_;
    ImportPlan& plan_;
    std::map<std::string, std::int64_t> first_row_;      // code -> the first row that names it
    std::map<std::string, std::string> accepted_line0_;  // job number -> its month key
    std::map<std::string, std::int64_t> refused_line0_;  // job number -> row
    std::map<std::string, HistoryRecord> months_;        // month key -> totals so far
};

// usable stays true as long as the real job files have not been touched; only a failure after the
// first replacement passes false.
ImportWrite failed(Status rc, std::string file, bool usable = true) {
    return {.status = rc, .failed_file = std::move(file), .files_usable = usable, .database_message = {}};
}

// The copies of the six files with the lines added, in the scratch
// directory, every file committed.
ImportWrite fill_copies(const os::ScratchDir& scratch, bool copy_files, const std::vector<JobRecord>& lines) {
    // With nothing to copy, the scratch directory stays empty and open_job_files creates the six
    // files there.
    for (const FileSpec& f : kJobFileSpecs) {
        if (!copy_files) break;
        if (const Status rc = os::copy_file(f.name, scratch.name() + "\\" + f.name); rc != Status::kOk)
            return failed(rc, f.name);
    }
    ImportWrite out;
    // open_job_files works in the current directory, so opening, adding and closing must all
    // happen inside this call or they would reach the real files.
    const Status inside = scratch.run_inside("", [&] {
        // Copies, whole before any of them replaces a file: not journalled.
        const OpenResult opened = open_job_files({.journal = false});
        if (opened.status != Status::kOk) {
            out = failed(opened.status, opened.failed_file);
            return;
        }
        for (const JobRecord& r : lines) {
            if (const Status rc = add_line(r); rc != Status::kOk) {
                out = failed(rc, rc == Status::kHistoryOverflow ? "YTD.KTB" : kJobsName);
                break;
            }
        }
        // Every file written is flushed and committed by the close.
        const Status closed = close_job_files();
        // The files are closed even after a failed add, but the close's status counts only when
        // adding went well, so the first cause is the one reported.
        if (out.status == Status::kOk && closed != Status::kOk) out = failed(closed, kJobsName);
    });
    if (out.status == Status::kOk && inside != Status::kOk) out = failed(inside, scratch.name());
    return out;
}

// Jobs.KTB first: from its rename on, the job book is the one with every
// line in, whatever else a stop leaves undone.
ImportWrite place_copies(const os::ScratchDir& scratch) {
    // The mark goes up before the first replacement, so a stop between two files leaves it
    // standing as a sign that the six may not belong together.
    if (const Status rc = mark_unflushed(); rc != Status::kOk) return failed(rc, kUnflushedMarkName);
    bool placed_any = false;
    for (const FileSpec& f : kJobFileSpecs) {
        if (const Status rc = os::replace_file(scratch.name() + "\\" + f.name, f.name); rc != Status::kOk) {
            if (!placed_any) base::ignore_status(clear_unflushed_mark());  // nothing was replaced
            // The first replacement is the dividing point: failing on it leaves the old job book
            // whole, failing on a later one leaves new files beside old ones.
            return failed(rc, f.name, !placed_any);
        }
        placed_any = true;
    }
    // The renames must be on disk before the mark is removed; the other way round, a stop could
    // lose a rename with no mark left to tell of it.
    if (const Status rc = os::commit_directory_of(kJobsName); rc != Status::kOk)
        return failed(rc, kJobsName, false);
    if (const Status rc = clear_unflushed_mark(); rc != Status::kOk)
        return failed(rc, kUnflushedMarkName, false);
    return {};
}

std::string with_commas(std::int64_t n) {
    std::string digits = std::to_string(n);
    // Works from the right so that earlier insertions do not shift later positions: "1234567" gets
    // a comma at 4, then at 1, giving "1,234,567". Three digits or fewer skip the loop.
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

std::string counted(std::int64_t n, const char* one, const char* many) {
    return with_commas(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ImportPlan plan_job_import(std::string_view csv_bytes, const ImportPlanOptions& options) {
    ImportPlan plan;
    CsvTable table = read_csv(csv_bytes);
    plan.encoding = table.encoding;
    plan.separator = table.separator;
    // A failure from read_csv is kept; only a file read without one and holding no rows gets this
    // reason.
    if (table.failure.empty() && table.rows.empty()) table.failure = "the file is empty";
    if (!table.failure.empty()) {
        plan.failure = table.failure;
        return plan;
    }
    const ColumnMap map = map_columns(table.rows.front());
    if (!map.failure.empty()) {
        plan.failure = map.failure;
        return plan;
    }
    plan.unread_columns = map.unread;
    RowSequence sequence(map, options, plan);
    // Row 0 holds the column headings. A file with nothing else gives a plan with no rows and no
    // failure.
    for (std::size_t i = 1; i < table.rows.size(); ++i) {
        if (!sequence.take(table.rows[i])) {
            // The reason is saved first because the reset wipes it too. A half-made plan is not
            // handed on: the caller gets the failure and no lines.
            const std::string why = plan.failure;
            plan = ImportPlan{};
            plan.failure = why;
            return plan;
        }
    }
    return plan;
}

ImportWrite write_job_import(const std::vector<JobRecord>& lines) {
    // The database branch uses no scratch copies and returns before any job file is looked at.
    if (!job_book_in_data_dir()) {
        const Status rc = add_pg_lines(lines);
        if (rc == Status::kOk) return {};
        ImportWrite out = failed(rc, "the database");
        out.database_message = rc == Status::kHistoryOverflow
                                   ? "a month's totals would go beyond what it can hold"
                                   : pg_store_message();
        // The message must not stay empty, because import_failure_text recognises a database
        // failure by it.
        if (out.database_message.empty()) out.database_message = "error " + base::to_string(rc);
        return out;
    }
    std::size_t present = 0;
    const char* absent = nullptr;
    for (const FileSpec& f : kJobFileSpecs) {
        if (os::file_exists(f.name)) {
            ++present;
        } else if (absent == nullptr) {
            absent = f.name;
        }
    }
    // All six files or none: none means a new job book, while five of six is refused under the
    // name of the first one absent, before anything is copied.
    if (present != 0 && present != kJobFileSpecs.size()) return failed(Status::kFileNotFound, absent);
    const os::ScratchDir scratch;
    if (scratch.status() != Status::kOk) return failed(scratch.status(), "a scratch directory");
    const ImportWrite filled = fill_copies(scratch, present != 0, lines);
    if (filled.status != Status::kOk) return filled;
    return place_copies(scratch);
}

std::string import_failure_text(const ImportWrite& w) {
    std::string why = "error " + base::to_string(w.status);
    if (w.status == Status::kShortTransfer) why += ", the disk is full";
    if (w.status == Status::kAccessDenied) why += ", in use by another program or not to be written";
    if (w.status == Status::kFileNotFound) why += ", it is missing while other job files are there";
    if (w.status == Status::kHistoryOverflow) why += ", a month's totals would go beyond what it can hold";
    // The database wording names no file and leaves out the reasons gathered above, since the
    // message carries its own.
    if (!w.database_message.empty()) {
        return "The import stopped: the database refused it (" + w.database_message +
               "). No line was imported.";
    }
    const std::string text = "The import stopped: " + w.failed_file + " could not be written (" + why + "). ";
    if (w.files_usable) return text + "The job files are as they were.";
    return text +
           "Jobs.KTB holds every imported line, but its indexes and the history are not complete: "
           "make room on the disk and rebuild the indexes.";
}

// With 1260 rows read, 3 of them refused and the rest written, the text ends in "1,257 lines
// imported, 3 rows refused." A plan that failed gives its reason alone, whatever the outcome
// passed.
std::string import_summary(const ImportPlan& plan, ImportOutcome outcome) {
    if (!plan.failure.empty()) return "Nothing was imported: " + plan.failure + ".";
    std::string text = counted(plan.rows, "row", "rows") + " read (" + encoding_name(plan.encoding) + ", " +
                       separator_name(plan.separator) + "s): ";
    const auto lines = static_cast<std::int64_t>(plan.lines.size());
    switch (outcome) {
        case ImportOutcome::kChecked:
            text += counted(lines, "line", "lines") + " would be imported";
            break;
        case ImportOutcome::kWritten:
            text += counted(lines, "line", "lines") + " imported";
            break;
        case ImportOutcome::kNothingWritten:
            text += "nothing imported";
            break;
    }
    if (plan.refused_rows > 0) text += ", " + counted(plan.refused_rows, "row", "rows") + " refused";
    text += ".";
    if (!plan.unread_columns.empty()) {
        text += " Columns not read:";
        for (std::size_t i = 0; i < plan.unread_columns.size(); ++i)
            text += (i == 0 ? " " : ", ") + plan.unread_columns[i];
        text += ".";
    }
    return text;
}

std::string refusal_text(const ImportRefusal& r) {
    return "row " + std::to_string(r.row) + ", column " + r.column + ": " + r.reason;
}

}  // namespace data
