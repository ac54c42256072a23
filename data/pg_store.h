#pragma once
// The job book on a PostgreSQL server: the procedures of a JobStore over
// the tables of data/pg_schema.cpp. Every save is one transaction, the
// history and the counts kept by it on the server. Several sessions work at
// once, each known to the others by user, host and terminal; each report
// reads one snapshot.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/history_record.h"
#include "data/job_store.h"

namespace data {

struct PgOpenResult {
    bool ok = false;
    std::string message;  // why not, for the user; never the password
};

// Connects to the database of conninfo (a libpq connection string or URI),
// creates or brings up to date its tables, joins the sessions and installs
// the store. Refused with a message naming who has the job book alone,
// while one has.
PgOpenResult open_pg_store(const std::string& conninfo);
// Closes the connection (the lock goes with it) and installs the key files.
void close_pg_store();

const JobStore& pg_store();

// A whole job book at once, for the migrations.
struct JobBook {
    std::vector<JobRecord> lines;        // in the order entered: Jobs.KTB's record order
    std::vector<HistoryRecord> history;  // the months as they are kept
    bool keeps_removed_lines = false;    // read: the history holds what a close-out kept
};

struct LoadOptions {
    // The job book the store holds, lines and history, replaced (a
    // restore); else the store must hold none yet.
    bool replace = false;
    // Run last, inside the transaction, once the book read back is right
    // (the restore puts the rest of its set in place): a reason it gives
    // undoes the whole load.
    std::function<std::string()> before_commit;
};

// Puts the book into the store opened: one transaction, committed only
// when the counts and the history read back equal the book's. "" when
// done, else why not.
std::string load_pg_store(const JobBook& book, const LoadOptions& options = {});

// The rebuild on the database: the history made again from the lines on
// file alone, as the key files' rebuild makes it (what a close-out kept
// goes). "" when done, else why not.
std::string rebuild_pg_store();

// The book the store opened holds: lines in the order entered, the history
// months that are not all zero.
std::string read_pg_store(JobBook& out);

// Adds the lines (an import) as add_line adds each, all in one
// transaction or none of them.
[[nodiscard]] base::Status add_pg_lines(const std::vector<JobRecord>& lines);

// read_pg_store in one snapshot of the job book (a back-up while other
// sessions save).
std::string read_pg_snapshot(JobBook& out);
// The statements the open session has sent to the server, for the measures
// of what a walk or a report costs.
std::int64_t pg_store_statements();

// What the last failing operation of the store met, for the user.
const std::string& pg_store_message();

// The database of the open session as it may be shown ("host=db1
// dbname=jobs user=anna"): never the password. "" on the key files.
std::string pg_store_database();

}  // namespace data
