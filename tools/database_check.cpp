/*
 * Checks a job book held in a PostgreSQL database and returns the problems and notes found. The
 * whole book is read into memory and the store closed before the checks run, so they all see the
 * same copy. Lines are checked one by one, then the stored history is compared with the history
 * worked out again from those lines.
 */
#include <set>

#include "data/history_check.h"
#include "data/job_keys.h"
#include "data/pg_store.h"
#include "tools/check.h"
#include "tools/quoted_text.h"

namespace tools {

CheckResult check_database(const std::string& database) {
    CheckResult out;
    const data::PgOpenResult opened = data::open_pg_store(database);
    if (!opened.ok) {
        out.problems.push_back(opened.message);
        return out;
    }
    data::JobBook book;
    const std::string read = data::read_pg_store(book);
    data::close_pg_store();
    if (!read.empty()) {
        out.problems.push_back("the job book could not be read: " + read);
        return out;
    }
    std::set<std::string> first_lines;
    for (const data::JobRecord& r : book.lines) {
        if (data::line_number(r) == 0) first_lines.insert(data::job_number_of_line(r));
    }
    for (const data::JobRecord& r : book.lines) {
        const std::string code = data::job_code_of(r);
        if (!data::holds_job_line(data::encode_job(r))) {
            out.problems.push_back("line " + quoted_bytes(code) + " is not a job line (its code, status or date)");
        }
        if (data::line_number(r) != 0 && first_lines.count(data::job_number_of_line(r)) == 0) {
            out.problems.push_back("line " + quoted_bytes(code) + " is a continuation line of job " +
                                   quoted_bytes(code.substr(0, 6)) +
                                   ", which has no line 0: delete that job on the General Information screen");
        }
    }
    std::vector<std::string> problems;
    const auto expected = data::history_of_lines(book.lines, problems);
    out.problems.insert(out.problems.end(), problems.begin(), problems.end());
    // A book that keeps the postings of removed lines gets the looser rule; the months it excuses
    // come back in kept_months and become a note, not a problem.
    const data::HistoryComparison history = data::compare_history(
        expected, book.history,
        book.keeps_removed_lines ? data::HistoryRule::kMayKeepRemovedLines : data::HistoryRule::kExact);
    out.problems.insert(out.problems.end(), history.differences.begin(), history.differences.end());
    if (!history.kept_months.empty()) {
        std::string months;
        for (const std::string& key : history.kept_months) months += " " + quoted_bytes(key);
        out.notes.push_back("the history: months" + months +
                            " keep what job lines removed by a year-end close-out posted");
    }
    return out;
}

}  // namespace tools
