#pragma once
// The one session of the program on a PostgreSQL server, as the store's
// files share it: the connection, the walks' positions, what the session
// holds on the server, and how a failed statement becomes a status.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "base/status.h"
#include "data/job_store.h"
#include "pgsql/connection.h"

namespace data::pg {

// The session lock on the job book: the server's advisory lock of this key
// pair, held shared by each session for its whole run.
inline constexpr int kLockClass = 0x4C57;
inline constexpr int kSessionLock = 1;

// Every save tells the sessions listening here, on COMMIT, the job it saved.
inline constexpr const char* kSavesChannel = "ledgerwick_saves";

// What the store keeps of its session.
struct PgSession {
    pgsql::Connection db;
    std::string shown_database;
    std::string message;
    // The position of each walk, as an index file keeps one: the key last
    // found. The job-code walk, its look-ups and step_line share theirs.
    std::map<Walk, std::string> position;
    // Records read ahead of a forward walk, dropped by every write, and how
    // many the next read takes: more each time a walk goes on.
    std::map<Walk, std::deque<std::pair<std::string, std::string>>> ahead;
    std::map<Walk, int> batch;
    // Other sessions' saves told so far in this run.
    std::uint64_t others_saves = 0;
    // The edit locks the session holds, by key, with how often each was
    // taken: taken again on a reconnect.
    std::map<std::string, int> edit_locks;
    // In the sessions: the shared session lock held and the row written;
    // false once the link to the server broke, until joined again.
    bool joined = false;
    // The session holds the job book alone: taken again on a reconnect.
    bool alone = false;
    // A COMMIT whose answer the broken link lost: the change may be on
    // file or not, so the operation is not run again on its own.
    bool commit_unknown = false;
    // The server process of the session as it joined: its number and start.
    pgsql::Params backend;
    // The add or delete whose COMMIT's answer was lost ("" for none).
    std::string in_doubt;
};

PgSession& session();

// The server's reason for the user, the link's loss taken for kNotReady.
inline constexpr const char* kUnreachable = "The database cannot be reached: ";

// A failure of the link to the server is kNotReady, as a drive that went
// away: the caller keeps what it has, and the next operation connects again.
base::Status connection_failed(const std::string& why);
// The status of a failed statement: kDuplicate for a unique key, else as
// connection_failed; its message kept for the user.
base::Status failed(const pgsql::Result& r);

// Drops every walk's rows read ahead (kept with the walks): after a write,
// a reconnect or another session's save.
void forget_read_ahead();

}  // namespace data::pg
