#pragma once
// The reports' work done by SQLite, to measure the reports against: the job
// lines of the open job files loaded into one table, and one query per
// report that gives the same lines in the same order with the same groups
// and sums (window functions), written to a file a line a row as a report
// writes its lines. tests/data/sqlite_figures_test.cpp checks the figures
// against the reports' own.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "base/money.h"
#include "data/job_file_handles.h"
#include "data/job_record.h"
#include "keyfile/key_operations.h"

namespace bench_support {

class SqliteJobs {
public:
    // Makes the database at path from every line of the open job files.
    explicit SqliteJobs(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
        exec(
            "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
            "CREATE TABLE lines(code TEXT PRIMARY KEY, job TEXT, line INTEGER, description TEXT, status TEXT,"
            " bid INTEGER, month INTEGER, day INTEGER, year INTEGER, estimated_cost INTEGER, billed INTEGER,"
            " costs INTEGER, payments INTEGER, cost_to_complete INTEGER, gross_profit INTEGER);"
            "BEGIN;");
        sqlite3_stmt* add = prepare("INSERT INTO lines VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        std::string key;
        std::string record(data::kJobRecordSize, ' ');
        const int index = data::job_file_numbers.job_codes;
        const int lines = data::job_file_numbers.jobs;
        for (base::Status rc = keyfile::read_first(index, lines, key, record); rc == base::Status::kOk;
             rc = keyfile::read_next(index, lines, key, record)) {
            const data::JobRecord r = data::decode_job(record);
            const std::string status(1, r.status);
            sqlite3_bind_text(add, 1, r.code.c_str(), 7, SQLITE_TRANSIENT);
            sqlite3_bind_text(add, 2, r.code.c_str(), 6, SQLITE_TRANSIENT);
            sqlite3_bind_int(add, 3, data::line_number(r));
            sqlite3_bind_text(add, 4, r.description.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(add, 5, status.c_str(), 1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(add, 6, r.bid.raw);
            sqlite3_bind_int(add, 7, r.month);
            sqlite3_bind_int(add, 8, r.day);
            sqlite3_bind_int(add, 9, r.year);
            int column = 10;
            for (const base::Money m :
                 {r.estimated_cost, r.billed, r.costs, r.payments, r.cost_to_complete, r.gross_profit})
                sqlite3_bind_int64(add, column++, m.raw);
            if (sqlite3_step(add) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            sqlite3_reset(add);
        }
        sqlite3_finalize(add);
        // The engine's indexes: a job's lines by code, its first line by date.
        exec(
            "COMMIT; CREATE INDEX lines_of_job ON lines(job, line);"
            "CREATE INDEX first_lines_by_date ON lines(year, month, day, job) WHERE line = 0; ANALYZE;");
    }
    ~SqliteJobs() { sqlite3_close(db_); }
    SqliteJobs(const SqliteJobs&) = delete;
    SqliteJobs& operator=(const SqliteJobs&) = delete;

    sqlite3* db() const { return db_; }

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string what = error != nullptr ? error : "sqlite3_exec";
            sqlite3_free(error);
            throw std::runtime_error(what);
        }
    }

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return st;
    }

private:
    sqlite3* db_ = nullptr;
};

// The first lines of a fiscal year: ?1 its first month, ?2 the calendar year
// that month falls in.
#define LW_SQL_IN_FISCAL_YEAR "((f.month >= ?1 AND f.year = ?2) OR (f.month < ?1 AND f.year = ?2 + 1))"

// The Job Status report with every status tagged: the jobs of the fiscal
// year in date order with their lines; by month the jobs and bids of each
// status (an "L" line's bid is in no status) and all the month's.
inline constexpr const char* kJobStatusSql =
    "SELECT l.job, l.line, l.description, l.status, l.bid, l.month, l.day, l.year, f.month,"
    " count(CASE WHEN l.line = 0 THEN 1 END) OVER by_status,"
    " sum(CASE WHEN l.status <> 'L' THEN l.bid ELSE 0 END) OVER by_status,"
    " count(CASE WHEN l.line = 0 THEN 1 END) OVER by_month, sum(l.bid) OVER by_month"
    " FROM lines AS f JOIN lines AS l ON l.job = f.job"
    " WHERE f.line = 0 AND f.month BETWEEN 1 AND 12 AND " LW_SQL_IN_FISCAL_YEAR
    " WINDOW by_status AS (PARTITION BY f.month, l.status), by_month AS (PARTITION BY f.month)"
    " ORDER BY f.year, f.month, f.day, f.job, l.line";

// The combined Work On-hand/Completed report: every line of the jobs on
// hand ("Y") and of those completed in the fiscal year ("C") in code order;
// the positive figures summed by group (a completed line's, the others') and
// in all, and the jobs listed.
#define LW_SQL_FIGURE(column, name)                                                                 \
    " max(l." column ", 0) AS " name ", sum(max(l." column ", 0)) OVER by_group, sum(max(l." column \
    ", 0)) OVER everything,"
inline constexpr const char* kWorkSql =
    "SELECT l.job, l.line, l.description, l.status,"
    LW_SQL_FIGURE("bid", "a") LW_SQL_FIGURE("estimated_cost", "b") LW_SQL_FIGURE("billed", "c")
    LW_SQL_FIGURE("costs", "d") LW_SQL_FIGURE("payments", "e") LW_SQL_FIGURE("cost_to_complete", "g")
    LW_SQL_FIGURE("gross_profit", "h")
    " count(CASE WHEN l.line = 0 THEN 1 END) OVER everything, l.status = 'C'"
    " FROM lines AS f JOIN lines AS l ON l.job = f.job"
    " WHERE f.line = 0 AND (f.status = 'Y' OR (f.status = 'C' AND " LW_SQL_IN_FISCAL_YEAR "))"
    " WINDOW by_group AS (PARTITION BY l.status = 'C'), everything AS ()"
    " ORDER BY l.code";
#undef LW_SQL_FIGURE

// The combined WIP schedule, in integers as the schedule works it out: a
// job's sums rounded to cents, the quotients rounded to the cent or to a
// hundredth of a percent, halves to the even neighbour (n and d never
// negative: "n / d" rounded). Exact while a contract price times the costs
// to date, in cents, stays within 64 bits (each below about 30 million);
// beyond that SQLite would go over to floating point.
#define LW_SQL_HALF_EVEN(n, d)                                                                               \
    "((" n ") / (" d ") + (2 * ((" n ") % (" d ")) > (" d ") OR (2 * ((" n ") % (" d ")) = (" d ") AND ((" n \
    ") / (" d ")) % 2 = 1)))"
#define LW_SQL_ROUNDED(n, d) \
    "(CASE WHEN (" n ") < 0 THEN -" LW_SQL_HALF_EVEN("-(" n ")", d) " ELSE " LW_SQL_HALF_EVEN(n, d) " END)"
#define LW_SQL_CENTS(column) LW_SQL_ROUNDED("sum(l." column ")", "100")
// Percent complete and margin, in hundredths of a percent, of costs k,
// estimated cost e, gross profit g and contract c.
#define LW_SQL_COMPLETE(k, e)                         \
    "CASE WHEN " e " <= 0 THEN NULL WHEN " k " >= " e \
    " THEN 10000 ELSE " LW_SQL_ROUNDED(k " * 10000", e) " END"
#define LW_SQL_MARGIN(g, c, e) \
    "CASE WHEN " e " <= 0 OR " c " <= 0 THEN NULL ELSE " LW_SQL_ROUNDED(g " * 10000", c) " END"
// The money sums of a group of rows, then its ratios.
#define LW_SQL_WIP_TOTALS \
    " sum(c), sum(k), sum(t), sum(e), " LW_SQL_COMPLETE("sum(k)", "sum(e)") ", sum(r), sum(b), sum(o), sum(u)," \
    " sum(g), " LW_SQL_MARGIN("sum(g)", "sum(c)", "sum(e)") ", sum(pe), sum(p), sum(fade), sum(backlog)"
inline constexpr const char* kWipSql =
    "WITH cents AS (SELECT f.job AS job, f.status AS status, " LW_SQL_CENTS("bid") " AS c, "
    LW_SQL_CENTS("costs") " AS k, " LW_SQL_CENTS("cost_to_complete") " AS t, " LW_SQL_CENTS("billed")
    " AS b, " LW_SQL_CENTS("gross_profit") " AS p"
    " FROM lines AS f JOIN lines AS l ON l.job = f.job"
    " WHERE f.line = 0 AND (f.status = 'Y' OR (f.status = 'C' AND " LW_SQL_IN_FISCAL_YEAR "))"
    " GROUP BY f.job),"
    " estimated AS (SELECT *, k + t AS e FROM cents),"
    " earned AS (SELECT *, " LW_SQL_COMPLETE("k", "e") " AS pc,"
    " CASE WHEN e <= 0 THEN 0 WHEN k >= e THEN c ELSE " LW_SQL_ROUNDED("c * k", "e") " END AS r FROM estimated),"
    " rows AS (SELECT job, status, c, k, t, e, pc, r, b, max(b - r, 0) AS o, max(r - b, 0) AS u, c - e AS g,"
    " " LW_SQL_MARGIN("(c - e)", "c", "e") " AS m, r - k AS pe, p, c - e - p AS fade, c - r AS backlog"
    " FROM earned)"
    " SELECT 0, job, status, c, k, t, e, pc, r, b, o, u, g, m, pe, p, fade, backlog FROM rows"
    " UNION ALL SELECT 1, status, status," LW_SQL_WIP_TOTALS " FROM rows GROUP BY status"
    " UNION ALL SELECT 2, 'total', ' '," LW_SQL_WIP_TOTALS " FROM rows"
    " ORDER BY 1, 2";
#undef LW_SQL_WIP_TOTALS
#undef LW_SQL_MARGIN
#undef LW_SQL_COMPLETE
#undef LW_SQL_CENTS
#undef LW_SQL_ROUNDED
#undef LW_SQL_HALF_EVEN
#undef LW_SQL_IN_FISCAL_YEAR

inline std::string money_text(sqlite3_stmt* st, int column) {
    return base::money_text(base::Money{sqlite3_column_int64(st, column)}, 2);
}

// The figures of a Job Status run: (month, status) -> (jobs, bids); status
// '*' for all of the month's.
using StatusFigures = std::map<std::pair<int, char>, std::pair<std::int64_t, std::int64_t>>;

// Runs kJobStatusSql and writes a line a row to out; the figures into `figures`.
inline void sql_job_status(SqliteJobs& db, int first_month, int first_year, std::FILE* out,
                           StatusFigures& figures) {
    sqlite3_stmt* st = db.prepare(kJobStatusSql);
    sqlite3_bind_int(st, 1, first_month);
    sqlite3_bind_int(st, 2, first_year);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto text = [st](int c) { return reinterpret_cast<const char*>(sqlite3_column_text(st, c)); };
        std::fprintf(out, "%-6s  %s  %15s  %02d/%02d/%04d %s\r\n",
                     sqlite3_column_int(st, 1) == 0 ? text(0) : "", text(2), money_text(st, 4).c_str(),
                     sqlite3_column_int(st, 5), sqlite3_column_int(st, 6), sqlite3_column_int(st, 7),
                     text(3));
        const int month = sqlite3_column_int(st, 8);
        figures[{month, text(3)[0]}] = {sqlite3_column_int64(st, 9), sqlite3_column_int64(st, 10)};
        figures[{month, '*'}] = {sqlite3_column_int64(st, 11), sqlite3_column_int64(st, 12)};
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.db()));
}

// The figures of a Work run: per group (0 the lines not completed, 1 the
// completed, 2 all) the seven sums; the jobs listed.
struct WorkFigures {
    std::int64_t sums[3][7] = {};
    std::int64_t jobs = 0;
};

inline void sql_work(SqliteJobs& db, int first_month, int first_year, std::FILE* out, WorkFigures& figures) {
    sqlite3_stmt* st = db.prepare(kWorkSql);
    sqlite3_bind_int(st, 1, first_month);
    sqlite3_bind_int(st, 2, first_year);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto text = [st](int c) { return reinterpret_cast<const char*>(sqlite3_column_text(st, c)); };
        std::fprintf(out, "%-6s %s", sqlite3_column_int(st, 1) == 0 ? text(0) : "", text(2));
        const int group = sqlite3_column_int(st, 26);
        for (int i = 0; i < 7; ++i) {
            const int c = 4 + 3 * i;
            std::fprintf(out, " %13s", sqlite3_column_int64(st, c) > 0 ? money_text(st, c).c_str() : "");
            figures.sums[group][i] = sqlite3_column_int64(st, c + 1);
            figures.sums[2][i] = sqlite3_column_int64(st, c + 2);
        }
        std::fprintf(out, " %s\r\n", text(3));
        figures.jobs = sqlite3_column_int64(st, 25);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.db()));
}

// The figures of a WIP run by row: a job's number, "Y" and "C" for the
// groups, "total"; the fifteen figures of the CSV form in its order, money
// in ten-thousandths, a blank percentage kNoPercent.
inline constexpr std::int64_t kNoPercent = INT64_MIN;
using WipFigures = std::map<std::string, std::array<std::int64_t, 15>>;

inline void sql_wip(SqliteJobs& db, int first_month, int first_year, std::FILE* out, WipFigures& figures) {
    sqlite3_stmt* st = db.prepare(kWipSql);
    sqlite3_bind_int(st, 1, first_month);
    sqlite3_bind_int(st, 2, first_year);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto text = [st](int c) { return reinterpret_cast<const char*>(sqlite3_column_text(st, c)); };
        std::array<std::int64_t, 15>& row = figures[text(1)];
        std::fprintf(out, "%-6s %s", text(1), text(2));
        for (int i = 0; i < 15; ++i) {
            const int c = 3 + i;
            const bool percent = i == 4 || i == 10;
            if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                row[static_cast<std::size_t>(i)] = kNoPercent;
                std::fprintf(out, " %13s", "");
                continue;
            }
            // Cents, or hundredths of a percent: two decimals either way.
            const base::Money m{sqlite3_column_int64(st, c) * 100};
            row[static_cast<std::size_t>(i)] = m.raw;
            std::fprintf(out, percent ? " %7s%%" : " %13s", base::money_text(m, 2).c_str());
        }
        std::fprintf(out, "\r\n");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db.db()));
}

}  // namespace bench_support
