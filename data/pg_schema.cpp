/*
 * Creates the database's tables or brings them up to the version this program knows. One
 * transaction takes an advisory lock, reads the highest version recorded, runs the migrations
 * still due in order and records each as it is done. PostgreSQL can undo table changes like any
 * others, so the scripts and their version rows take effect together at the commit or not at all.
 */
#include "data/pg_schema.h"

#include <array>

namespace data {

namespace {

// Migration n brings version n - 1 to version n. A migration once
// released is never changed: a new version adds one.
constexpr std::array<const char*, 1> kMigrations = {
    // 1: the job lines, the history kept apart from them, the sessions.
    R"sql(
CREATE TABLE job_lines (
    code             text COLLATE "C" PRIMARY KEY CHECK (length(code) = 7),
    job_number       text COLLATE "C" GENERATED ALWAYS AS (substr(code, 1, 6)) STORED,
    line             smallint GENERATED ALWAYS AS (
                         CASE WHEN substr(code, 7, 1) BETWEEN '0' AND '9'
                              THEN ascii(substr(code, 7, 1)) - 48 ELSE -1 END) STORED,
    description      text NOT NULL,
    status           text NOT NULL CHECK (status IN ('L', 'P', 'N', 'Y', 'C', ' ')),
    bid              numeric(19, 4) NOT NULL,
    bid_date         date,
    estimated_cost   numeric(19, 4) NOT NULL,
    billed           numeric(19, 4) NOT NULL,
    costs            numeric(19, 4) NOT NULL,
    payments         numeric(19, 4) NOT NULL,
    cost_to_complete numeric(19, 4) NOT NULL,
    gross_profit     numeric(19, 4) NOT NULL,
    -- the walk of the jobs by bid date: the date as YYYYMMDD, then the code
    date_key         text COLLATE "C" NOT NULL CHECK (length(date_key) = 17),
    -- the history month of the line's own date ("9311", "933 ")
    month_key        text COLLATE "C" NOT NULL CHECK (length(month_key) = 4)
);
CREATE INDEX job_lines_job_number ON job_lines (job_number, line);
CREATE UNIQUE INDEX job_lines_date_key ON job_lines (date_key) WHERE line = 0;
CREATE INDEX job_lines_first_month ON job_lines (month_key) WHERE line = 0;

-- Postings kept when their lines are gone (the year-end close-out).
CREATE TABLE history_adjustments (
    month_key text COLLATE "C" NOT NULL CHECK (length(month_key) = 4),
    status    text NOT NULL CHECK (status IN ('Y', 'N', 'P', 'C')),
    count     integer NOT NULL,
    amount    numeric(19, 4) NOT NULL,
    PRIMARY KEY (month_key, status)
);

-- The bid history: each counted line under its job's month (that of its
-- line 0, or its own when the job has none), a count for each line 0,
-- with what the close-out kept.
CREATE VIEW history AS
SELECT month_key,
       coalesce(sum(count) FILTER (WHERE status = 'Y'), 0)::bigint AS won_count,
       coalesce(sum(amount) FILTER (WHERE status = 'Y'), 0) AS won_amount,
       coalesce(sum(count) FILTER (WHERE status = 'N'), 0)::bigint AS lost_count,
       coalesce(sum(amount) FILTER (WHERE status = 'N'), 0) AS lost_amount,
       coalesce(sum(count) FILTER (WHERE status = 'P'), 0)::bigint AS pending_count,
       coalesce(sum(amount) FILTER (WHERE status = 'P'), 0) AS pending_amount,
       coalesce(sum(count) FILTER (WHERE status = 'C'), 0)::bigint AS completed_count,
       coalesce(sum(amount) FILTER (WHERE status = 'C'), 0) AS completed_amount
FROM (SELECT coalesce(f.month_key, l.month_key) AS month_key, l.status,
             CASE WHEN l.line = 0 THEN 1 ELSE 0 END AS count, l.bid AS amount
      FROM job_lines l LEFT JOIN job_lines f ON f.job_number = l.job_number AND f.line = 0
      WHERE l.status IN ('Y', 'N', 'P', 'C')
      UNION ALL
      SELECT month_key, status, count, amount FROM history_adjustments) AS postings
GROUP BY month_key;

CREATE TABLE configuration (
    id     integer PRIMARY KEY CHECK (id = 1),
    record bytea NOT NULL
);

-- Who is in: one row a session, by its server process.
CREATE TABLE lw_sessions (
    pid       integer PRIMARY KEY,
    user_name text NOT NULL,
    host      text NOT NULL,
    terminal  text NOT NULL,
    started   timestamptz NOT NULL DEFAULT now()
);
)sql",
};

// Taken while the schema is looked at and changed, so that two first
// sessions do not both create it.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(19543, 0)";

}  // namespace

// Follows from the length of kMigrations, so adding a script to the array raises the version
// without a second number to keep in step.
const int kPgSchemaVersion = static_cast<int>(kMigrations.size());

// Returns an empty string when the tables are ready, else a sentence for the user. Nothing is
// committed on the early returns, so a run that fails half way leaves the recorded version where
// it was and a later run starts from the same point.
std::string bring_schema_up_to_date(pgsql::Connection& db) {
    // Must begin before the lock is asked for: pg_advisory_xact_lock lasts until its transaction
    // ends, so outside one it would be gone as soon as its own statement finished.
    pgsql::Transaction t(db);
    // The text is put together before t is destroyed, so db.message() is read while it still tells
    // of the step that failed.
    auto failure = [&db](const std::string& what) { return "The database's tables cannot be " + what + ": " + db.message(); };
    if (!t.begun() || !db.exec(kSchemaLock).ok()) return failure("read");
    // Outside the numbered migrations, because the version has to be readable before it is known
    // which of them are due. On a database already set up this changes nothing.
    if (!db.exec("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)").ok()) {
        return failure("created");
    }
    // Each migration adds a row and none is updated, so the highest one is the current version.
    // max gives one row even on an empty table, so row 0 can be read on a new database too.
    const pgsql::Result held = db.exec("SELECT max(version) FROM schema_version");
    if (!held.ok()) return failure("read");
    int version = static_cast<int>(held.number(0, 0));
    // Has to stand before the loop: with a higher version the loop would make no turn and the
    // function would report success on tables this program does not know.
    if (version > kPgSchemaVersion) {
        return "The database holds the job book of a newer Ledgerwick (schema version " + std::to_string(version) +
               "; this one knows up to " + std::to_string(kPgSchemaVersion) + ").";
    }
    // The script at index version leads to version + 1. On a new database version is 0, so
    // kMigrations[0] runs and 1 is recorded; a database already at kPgSchemaVersion makes no turn
    // and goes straight to the commit.
    for (; version < kPgSchemaVersion; ++version) {
        // The version row is written only after its script succeeded, and a failure of either one
        // ends the run, so no later migration is tried on tables that lack an earlier one.
        if (!db.run_script(kMigrations[static_cast<std::size_t>(version)]).ok() ||
            !db.exec("INSERT INTO schema_version (version) VALUES ($1)", {std::to_string(version + 1)}).ok()) {
            return failure("brought up to date");
        }
    }
    // The commit can fail too, and only its success makes the new tables visible to other
    // sessions. It also releases the lock, which lets a waiting session go on and find the version
    // just recorded.
    return t.commit() ? "" : failure("brought up to date");
}

}  // namespace data
