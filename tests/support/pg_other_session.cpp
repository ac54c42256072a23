/*
 * Plays a second user of the job book over one connection, whose advisory locks live and die with
 * it. The job keys are not computed here but learnt from the server while this process's store
 * briefly holds the lock, then kept in keys_ for the lock calls.
 */
#include "support/pg_other_session.h"

#include <chrono>
#include <thread>

#include "data/job_store.h"

namespace test_support {

OtherPgSession::OtherPgSession(const std::string& conninfo, const std::string& user,
                               const std::string& host)
    : conninfo_(conninfo) {
    if (!db_.open(conninfo, "other")) return;
    pid_ = db_.exec("SELECT pg_backend_pid()").text(0, 0);
    // The shared lock comes before the row in lw_sessions; if either fails the connection is
    // closed, so in() tells whether both were done.
    const bool joined = db_.exec("SELECT pg_advisory_lock_shared(19543, 1)").ok() &&
                        db_.exec(
                               "INSERT INTO lw_sessions (pid, user_name, host, terminal) "
                               "VALUES (pg_backend_pid(), $1, $2, '/dev/pts/9')",
                               {user, host})
                            .ok();
    if (!joined) db_.close();
}

// The key as the server shows it: this process's store holds the lock for
// a moment while pg_locks is read, the first time a job's key is wanted.
std::string OtherPgSession::key_of(const std::string& job_number) {
    if (const auto known = keys_.find(job_number); known != keys_.end()) return known->second;
    std::string holder;
    if (data::lock_job_for_edit(job_number, holder) != base::Status::kOk) return "";
    // A one-number key shows in pg_locks with objsubid 1 and split in halves: classid 1 and objid
    // 7 make 4294967303. The two-number session lock has objsubid 2 and stays out. Exactly one row
    // must remain, so the other sessions may hold no further one-number lock at that moment.
    const pgsql::Result r = db_.exec(
        "SELECT (classid::bigint << 32) | objid::bigint FROM pg_locks WHERE locktype = 'advisory' "
        "AND objsubid = 1 AND granted AND pid IN (SELECT pid FROM lw_sessions WHERE pid <> "
        "pg_backend_pid())");
    // Given back before the result is judged, so that no early return leaves the store holding it.
    data::unlock_job(job_number);
    if (!r.ok() || r.rows() != 1) return "";
    return keys_[job_number] = r.text(0, 0);
}

bool OtherPgSession::lock_job(const std::string& job_number) {
    const std::string key = key_of(job_number);
    return !key.empty() && db_.exec("SELECT pg_try_advisory_lock($1::bigint)", {key}).text(0, 0) == "t";
}

bool OtherPgSession::unlock_job(const std::string& job_number) {
    const std::string key = key_of(job_number);
    return !key.empty() && db_.exec("SELECT pg_advisory_unlock($1::bigint)", {key}).text(0, 0) == "t";
}

bool OtherPgSession::could_lock(const std::string& job_number) {
    const std::string key = key_of(job_number);
    // The server counts repeated locks of one session, so this unlock undoes just the lock before
    // it and keeps one taken earlier by lock_job.
    return !key.empty() && db_.exec("SELECT pg_try_advisory_lock($1::bigint)", {key}).text(0, 0) == "t" &&
           db_.exec("SELECT pg_advisory_unlock($1::bigint)", {key}).text(0, 0) == "t";
}

void OtherPgSession::close() {
    db_.close();
    pgsql::Connection watcher;
    if (pid_.empty() || !watcher.open(conninfo_, "watcher")) return;
    // The server frees the locks as its process ends, which may be after close() returns; 250
    // rounds of 20 ms wait about 5 s for that.
    for (int i = 0; i < 250; ++i) {
        const pgsql::Result r = watcher.exec("SELECT count(*) FROM pg_stat_activity WHERE pid = $1::int", {pid_});
        if (!r.ok() || r.number(0, 0) == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string OtherPgSession::run(const std::string& sql, const pgsql::Params& params) {
    const pgsql::Result r = db_.exec(sql, params);
    return r.ok() ? "" : r.message();
}

}  // namespace test_support
