#pragma once
// A private, throw-away PostgreSQL server for the database tests: initdb in
// a fresh temporary directory, reached only on a unix socket there, run as
// the system user "postgres" when the tests run as root (the server refuses
// root). The role "lw" is a superuser without a password; the role
// "clerk" logs in with kClerkPassword only. Without the server packages
// (postgresql, libpq-dev) it does not start and says why, for the test to
// skip. With tls it also listens on TCP at 127.0.0.1 (a free port), there
// only over TLS with a self-signed certificate made for it.
#include <string>

namespace test_support {

inline constexpr const char* kClerkPassword = "Tr0ub4dor&3-secret";

struct PgServerOptions {
    bool tls = false;
    // Each commit reaches the disk (fsync on), as on an office's server; the
    // tests run without it, for speed.
    bool durable = false;
};

class PgServer {
public:
    explicit PgServer(PgServerOptions options = {});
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

    // Stops the server (fast: sessions are cut off) and starts it again on
    // the same files and port; "" or why not.
    std::string stop();
    std::string start();

    // With tls: the connection string over TCP for "lw", no sslmode given,
    // and the server's certificate (the root a client may verify it by).
    std::string tcp_conninfo(const std::string& database) const;
    // The unix socket the server listens at.
    std::string socket_path() const { return dir_ + "/run/.s.PGSQL." + std::to_string(port_); }
    int port() const { return port_; }
    std::string certificate() const { return dir_ + "/server.crt"; }

private:
    PgServerOptions options_;
    std::string dir_;
    std::string bin_;
    int port_ = 0;
    int databases_ = 0;
    std::string reason_;
    std::string as_owner(const std::string& command) const;
};

// Makes a self-signed certificate and its key (for localhost and
// 127.0.0.1) at the paths given; "" or why not.
std::string make_self_signed_certificate(const std::string& certificate, const std::string& key);

// The one server of the test executable, started on first use and stopped
// as it ends.
PgServer& pg_server();

}  // namespace test_support
