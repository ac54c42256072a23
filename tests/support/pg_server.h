#pragma once
// A private, throw-away PostgreSQL server for the database tests: initdb in
// a fresh temporary directory, reached only on a unix socket there, run as
// the system user "postgres" when the tests run as root (the server refuses
// root). The role "lw" is a superuser without a password; the role
// "clerk" logs in with kClerkPassword only. Without the server packages
// (postgresql, libpq-dev) it does not start and says why, for the test to
// skip.
#include <string>

namespace test_support {

inline constexpr const char* kClerkPassword = "Tr0ub4dor&3-secret";

struct PgServerOptions {
    // Each commit reaches the disk (fsync on), as on an office's server; the
    // tests run without it, for speed.
    bool durable = false;
};

class PgServer {
public:
    explicit PgServer(const PgServerOptions& options = {});
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    bool running() const { return reason_.empty(); }
    // Why the server is not running; "" when it is.
    const std::string& not_running_reason() const { return reason_; }
    // A new, empty database; its connection string for the role "lw".
    std::string new_database();
    // The connection string of a database for a role and password.
    std::string conninfo(const std::string& database, const std::string& user = "lw",
                         const std::string& password = "") const;
    // Runs SQL as "lw" in the database; "" or the error.
    std::string run_sql(const std::string& database, const std::string& sql) const;

private:
    std::string dir_;
    std::string bin_;
    int port_ = 0;
    int databases_ = 0;
    std::string reason_;
    std::string as_owner(const std::string& command) const;
};

// The one server of the test executable, started on first use and stopped
// as it ends.
PgServer& pg_server();

}  // namespace test_support
