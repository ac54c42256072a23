#pragma once
// Another session on a job book on PostgreSQL, as a second program would
// be: a connection of its own holding the session lock shared, known in
// lw_sessions as a user on a host, which takes the edit lock of a job with
// the key this process's store uses for it.
#include <map>
#include <string>

#include "pgsql/connection.h"

namespace test_support {

class OtherPgSession {
public:
    // The store of this process must be open on the same database.
    OtherPgSession(const std::string& conninfo, const std::string& user, const std::string& host);
    bool in() const { return db_.is_open(); }
    pgsql::Connection& db() { return db_; }
    // Takes or gives back a job's edit lock; each true when done.
    bool lock_job(const std::string& job_number);
    bool unlock_job(const std::string& job_number);
    // Whether this session could take the job's edit lock now; gives it back.
    bool could_lock(const std::string& job_number);
    // Runs SQL with parameters; "" or why it failed.
    std::string run(const std::string& sql, const pgsql::Params& params = {});
    // The connection ends, as that of a program that died; back once the
    // server has ended its process, so that its locks are gone.
    void close();

private:
    std::string conninfo_;
    std::string pid_;
    pgsql::Connection db_;
    std::map<std::string, std::string> keys_;
    std::string key_of(const std::string& job_number);
};

}  // namespace test_support
