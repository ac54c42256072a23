#include "data/pg_sessions.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>

#include "base/cp437.h"
#include "data/pg_connection_state.h"

namespace data::pg {

using base::Status;

namespace {

std::string terminal_name() {
    const char* tty = ttyname(STDIN_FILENO);
    return tty ? tty : "no terminal";
}

std::string user_name() {
    if (const passwd* account = getpwuid(getuid()); account && account->pw_name) return account->pw_name;
    const char* user = std::getenv("USER");
    return user && *user ? user : std::to_string(getuid());
}

std::string host_name() {
    char host[256] = {};
    return gethostname(host, sizeof host - 1) == 0 ? host : "unknown host";
}

// The sessions that hold the session lock in the mode asked ("ShareLock"
// for those in, "ExclusiveLock" for one that has the job book alone),
// this one left out: "anna on office-pc (/dev/pts/3), bo on shop (...)".
std::string sessions_holding(const char* mode) {
    const pgsql::Result r = session().db.exec(
        "SELECT s.user_name, s.host, s.terminal FROM pg_locks l JOIN lw_sessions s ON s.pid = l.pid "
        "WHERE l.locktype = 'advisory' AND l.granted AND l.mode = $3 AND l.classid = $1 AND l.objid = $2 "
        "AND l.objsubid = 2 AND l.pid <> pg_backend_pid() "
        "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) ORDER BY s.started",
        {std::to_string(kLockClass), std::to_string(kSessionLock), mode});
    if (!r.ok() || r.rows() == 0) return "another session";
    std::string names;
    for (int row = 0; row < r.rows(); ++row) {
        if (row > 0) names += ", ";
        names += r.text(row, 0) + " on " + r.text(row, 1) + " (" + r.text(row, 2) + ")";
    }
    return names;
}

// A job's edit lock: the server's advisory lock of one 64-bit key, the six
// bytes of the job number as they are under a class of its own in the top
// 16 bits. No two job numbers share a key, whatever characters they hold
// (a hash of the number could make two jobs lock each other out), and the
// 64-bit keys are apart from the two-key session lock.
constexpr std::uint64_t kEditLockClass = 0x4C45;

std::string edit_lock_key(const std::string& job_number) {
    std::uint64_t key = kEditLockClass;
    for (std::size_t i = 0; i < 6; ++i) {
        key = key << 8 | (i < job_number.size() ? static_cast<unsigned char>(job_number[i]) : ' ');
    }
    return std::to_string(key);
}

// Who holds a job's edit lock, "anna on office-pc"; "another session" for
// a holder gone since, or one not in lw_sessions.
std::string edit_lock_holder(const std::string& key) {
    const pgsql::Result r = session().db.exec(
        "SELECT s.user_name, s.host FROM pg_locks l JOIN lw_sessions s ON s.pid = l.pid "
        "WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 1 "
        "AND l.classid::bigint = ($1::bigint >> 32) AND l.objid::bigint = ($1::bigint & 4294967295) "
        "AND l.pid <> pg_backend_pid() "
        "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) LIMIT 1",
        {key});
    if (!r.ok() || r.rows() == 0) return "another session";
    return base::to_cp437(r.text(0, 0)) + " on " + base::to_cp437(r.text(0, 1));
}

// After a reconnect: the edit locks the broken link lost, taken again. One
// another session took meanwhile stays its own; a save over a line it
// changed is refused all the same.
void take_back_edit_locks() {
    auto& held = session().edit_locks;
    for (auto at = held.begin(); at != held.end();) {
        int taken = 0;
        while (taken < at->second &&
               session().db.exec("SELECT pg_try_advisory_lock($1::bigint)", {at->first}).text(0, 0) == "t") {
            ++taken;
        }
        at->second = taken;
        at = taken == 0 ? held.erase(at) : std::next(at);
    }
}

// Part of joining the sessions: from here on the others' saves are told.
std::string listen_for_saves() {
    const pgsql::Result r = session().db.exec(std::string("LISTEN ") + kSavesChannel);
    return r.ok() ? "" : r.message();
}

// The session's server process before its link broke may live on behind
// a network that went away, with the transaction it had open and its
// locks, until the server notices (hours, by TCP's defaults): it is ended,
// so that nothing of this session waits on it or is kept out by it. Its
// start tells it from a later process of the same number.
void end_previous_backend() {
    PgSession& s = session();
    if (s.backend.empty()) return;
    const char* const alive = "FROM pg_stat_activity WHERE pid = $1::int AND backend_start = $2::timestamptz";
    s.db.exec(std::string("SELECT pg_terminate_backend(pid) ") + alive, s.backend);
    for (int wait = 0; wait < 50; ++wait) {
        const pgsql::Result r = s.db.exec(std::string("SELECT count(*) ") + alive, s.backend);
        if (!r.ok() || r.number(0, 0) == 0) break;
        s.db.exec("SELECT pg_sleep(0.02)");
    }
}

}  // namespace

// Every session holds the session lock shared; one that has the job book
// alone holds it exclusively as well, which a backend may while it holds
// the shared one, and which keeps new sessions out.
Status pg_hold_alone(std::string& others_in) {
    others_in.clear();
    const pgsql::Result r = session().db.exec("SELECT pg_try_advisory_lock($1::int, $2::int)",
                                              {std::to_string(kLockClass), std::to_string(kSessionLock)});
    if (!r.ok()) return failed(r);
    if (r.text(0, 0) == "t") {
        session().alone = true;
        return Status::kOk;
    }
    others_in = sessions_holding("ShareLock");
    return Status::kAccessDenied;
}

void pg_release_alone() {
    session().alone = false;
    // A broken link took the lock with it.
    session().db.exec("SELECT pg_advisory_unlock($1::int, $2::int)",
                      {std::to_string(kLockClass), std::to_string(kSessionLock)});
}

Status pg_lock_job_for_edit(const std::string& job_number, std::string& holder) {
    holder.clear();
    const std::string key = edit_lock_key(job_number);
    const pgsql::Result r = session().db.exec("SELECT pg_try_advisory_lock($1::bigint)", {key});
    if (!r.ok()) return failed(r);
    if (r.text(0, 0) == "t") {
        ++session().edit_locks[key];
        return Status::kOk;
    }
    holder = edit_lock_holder(key);
    return Status::kAccessDenied;
}

// A connection lost meanwhile has lost the lock with it.
void pg_unlock_job(const std::string& job_number) {
    const std::string key = edit_lock_key(job_number);
    auto& held = session().edit_locks;
    if (const auto at = held.find(key); at != held.end() && --at->second <= 0) held.erase(at);
    session().db.exec("SELECT pg_advisory_unlock($1::bigint)", {key});
}

int pg_news_descriptor() { return session().db.socket(); }

std::uint64_t pg_others_saves() {
    PgSession& s = session();
    const std::uint64_t before = s.others_saves;
    for (const pgsql::Notification& n : s.db.take_notifications()) {
        if (n.channel == kSavesChannel && !n.from_this_session) ++s.others_saves;
    }
    // What was read ahead may hold lines another session has changed since.
    if (s.others_saves != before) forget_read_ahead();
    return s.others_saves;
}

std::string join_sessions() {
    PgSession& s = session();
    end_previous_backend();
    const pgsql::Params lock_key = {std::to_string(kLockClass), std::to_string(kSessionLock)};
    const pgsql::Result lock = s.db.exec("SELECT pg_try_advisory_lock_shared($1::int, $2::int)", lock_key);
    if (!lock.ok()) return "The job book cannot be locked: " + lock.message();
    if (lock.text(0, 0) != "t") {
        return "The job book is in use by " + sessions_holding("ExclusiveLock") +
               " alone; try again when that is done.";
    }
    const auto leave = [&s, &lock_key] {
        s.db.exec("SELECT pg_advisory_unlock_shared($1::int, $2::int)", lock_key);
    };
    if (s.alone) {
        const pgsql::Result alone = s.db.exec("SELECT pg_try_advisory_lock($1::int, $2::int)", lock_key);
        if (!alone.ok() || alone.text(0, 0) != "t") {
            leave();
            return "The job book is not this session's alone any more: " + sessions_holding("ShareLock") +
                   " came in while the database could not be reached.";
        }
    }
    // Known to the others by name; a row left by a session that died is
    // taken over by the next one with its process number.
    const pgsql::Result known = s.db.exec(
        "INSERT INTO lw_sessions (pid, user_name, host, terminal) VALUES (pg_backend_pid(), $1, $2, $3) "
        "ON CONFLICT (pid) DO UPDATE SET user_name = excluded.user_name, host = excluded.host, "
        "terminal = excluded.terminal, started = now()",
        {base::to_utf8(user_name()), base::to_utf8(host_name()), base::to_utf8(terminal_name())});
    const std::string not_followed = known.ok() ? listen_for_saves() : "";
    if (!known.ok() || !not_followed.empty()) {
        if (s.alone) s.db.exec("SELECT pg_advisory_unlock($1::int, $2::int)", lock_key);
        leave();
        return known.ok() ? "The other sessions' saves cannot be followed: " + not_followed
                          : "The session cannot be recorded: " + known.message();
    }
    take_back_edit_locks();
    const pgsql::Result backend =
        s.db.exec("SELECT pid::text, backend_start::text FROM pg_stat_activity WHERE pid = pg_backend_pid()");
    s.backend = backend.ok() && backend.rows() == 1 ? pgsql::Params{backend.text(0, 0), backend.text(0, 1)}
                                                    : pgsql::Params{};
    s.joined = true;
    return "";
}

}  // namespace data::pg
