/*
 * Builds a PostgreSQL cluster under /tmp, runs it through pg_ctl and hands out connection strings
 * to it. The constructor goes step by step, from finding the programs to making the roles, and the
 * first step that fails leaves its message in reason_, which is what running() looks at. The
 * directory, port and options chosen there are used again by each start(), so connection strings
 * stay valid across a stop and start. The shell commands on the cluster go through as_owner, the
 * SQL through a connection as "lw".
 */
#include "support/pg_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "pgsql/connection.h"
#include "support/run_command.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

std::string newest_server_bin() {
    std::string best;
    std::error_code ec;
    // With ec given, a missing directory yields no entries instead of throwing, and the result is
    // "". Paths are compared as text: .../16/bin beats .../15/bin.
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = e.path() / "bin";
        if (fs::exists(bin / "initdb") && bin.string() > best) best = bin.string();
    }
    return best;
}

// A port nothing listens on now: the one the kernel hands out.
int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // sin_port is still 0, which asks the kernel to choose; getsockname then reads the choice
    // back. The result stays 0 when either call fails.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace

std::string make_self_signed_certificate(const std::string& certificate, const std::string& key) {
    if (!have_program("openssl")) return "openssl is not installed";
    const CommandRun made = run_command(
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext "
        "subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " +
        shell_quote(key) + " -out " + shell_quote(certificate) + " 2>&1");
    if (made.status != 0) return "openssl could not make a certificate: " + made.output;
    // The server refuses a private key that others can read.
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
    return "";
}

std::string PgServer::as_owner(const std::string& command) const {
    // The prefix covers one simple command and its words; a redirection after it is still done by
    // the calling shell.
    return ::getuid() == 0 ? "runuser -u postgres -- " + command : command;
}

PgServer::PgServer(PgServerOptions options) : options_(options) {
    bin_ = newest_server_bin();
    if (bin_.empty()) {
        reason_ = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb; scripts/setup.sh installs it)";
        return;
    }
    char pattern[] = "/tmp/lw-pg.XXXXXX";
    if (!::mkdtemp(pattern)) {
        reason_ = "no temporary directory for the server";
        return;
    }
    // Set only once the directory exists, since the destructor takes a non-empty dir_ as something
    // to stop and remove.
    dir_ = pattern;
    fs::create_directories(dir_ + "/run");
    // mkdtemp makes the directory for its owner alone; others must be able to pass through it to
    // reach the socket in run.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    if (options_.tls) {
        if (const std::string why = make_self_signed_certificate(certificate(), dir_ + "/server.key");
            !why.empty()) {
            reason_ = why;
            return;
        }
    }
    // This has to follow the making of run and the key, so that they change owner too, and precede
    // initdb, which creates data as postgres.
    if (::getuid() == 0) {
        const CommandRun owned = run_command("chown -R postgres: " + shell_quote(dir_));
        if (owned.status != 0) {
            reason_ = "running as root, and there is no user postgres to run the server: " + owned.output;
            return;
        }
    }
    // Over TCP the port is shared with the whole machine and must be free. On the socket alone it
    // is only part of a file name in this server's own directory, so a chance number from 20000 to
    // 59999 will do.
    if (options_.tls) {
        port_ = free_port();
    } else {
        std::random_device random;
        port_ = 20000 + static_cast<int>(random() % 40000);
    }
    const std::string data = shell_quote(dir_ + "/data");
    const CommandRun made = run_command(as_owner(shell_quote(bin_ + "/initdb") + " -D " + data +
                                                 " -U lw -A trust -E UTF8 --no-locale --no-sync 2>&1"));
    if (made.status != 0) {
        reason_ = "initdb failed: " + made.output;
        return;
    }
    // The clerk's password is checked; everyone else is trusted; TCP only
    // over TLS.
    std::ofstream(dir_ + "/data/pg_hba.conf")
        << "local all clerk scram-sha-256\nlocal all all trust\nhostssl all all 127.0.0.1/32 trust\n";
    // The server takes the first line of pg_hba.conf that matches, so the clerk's must stand above
    // the one for all. The unnamed stream is closed at the end of its statement, so the file is
    // complete before the server reads it.
    if (const std::string why = start(); !why.empty()) {
        reason_ = why;
        return;
    }
    // If this fails, running() is false although the server is up; the destructor stops it all the
    // same.
    if (const std::string why = run_sql("postgres", "CREATE ROLE clerk LOGIN PASSWORD '" +
                                                        std::string(kClerkPassword) + "'");
        !why.empty()) {
        reason_ = "the test roles could not be made: " + why;
    }
}

PgServer::~PgServer() {
    if (dir_.empty()) return;
    // Stopped already, or never started: nothing to do.
    if (!bin_.empty()) static_cast<void>(stop());
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string PgServer::start() {
    const std::string listen =
        options_.tls ? "-c listen_addresses=127.0.0.1 -c ssl=on -c ssl_cert_file=" + certificate() +
                           " -c ssl_key_file=" + dir_ + "/server.key"
                     : "-c listen_addresses=''";
    // The -o text is quoted once for this shell and read again by the one pg_ctl starts the server
    // with, so the inner '' arrives as an empty value. dir_ can stand bare inside it because the
    // mkdtemp pattern has no blanks. -w returns once the server accepts connections, or fails
    // after 30 s.
    const CommandRun started =
        run_command(as_owner(shell_quote(bin_ + "/pg_ctl") + " -D " + shell_quote(dir_ + "/data") + " -l " +
                             shell_quote(dir_ + "/server.log") + " -w -t 30 -o " +
                             shell_quote(listen + " -k " + dir_ + "/run -p " + std::to_string(port_) +
                                         (options_.durable ? "" : " -c fsync=off -c full_page_writes=off")) +
                             " start 2>&1"));
    return started.status == 0 ? "" : "the server did not start: " + started.output;
}

std::string PgServer::stop() {
    // -w waits for the shutdown to end, so that start() or the removal of the files can follow at
    // once. A server that is not running gives an error text, which the destructor ignores.
    const CommandRun stopped = run_command(as_owner(shell_quote(bin_ + "/pg_ctl") + " -D " +
                                                    shell_quote(dir_ + "/data") + " -m fast -w stop 2>&1"));
    return stopped.status == 0 ? "" : "the server did not stop: " + stopped.output;
}

std::string PgServer::tcp_conninfo(const std::string& database) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " dbname=" + database + " user=lw";
}

std::string PgServer::conninfo(const std::string& database, const std::string& user,
                               const std::string& password) const {
    // A host that begins with a slash is a socket directory to libpq, and the port picks the file
    // in it. Values are put in unquoted, so names and passwords must hold no blanks.
    std::string out = "host=" + dir_ + "/run port=" + std::to_string(port_) + " dbname=" + database + " user=" + user;
    return password.empty() ? out : out + " password=" + password;
}

std::string PgServer::run_sql(const std::string& database, const std::string& sql) const {
    // Each call has a connection of its own, so a SET or a temporary table does not last to the
    // next.
    pgsql::Connection c;
    if (!c.open(conninfo(database), "lw-test")) return c.message();
    const pgsql::Result r = c.run_script(sql);
    return r.ok() ? "" : r.message();
}

std::string PgServer::new_database() {
    // The count goes up even when the creation fails, so a name is not tried twice: book1, book2
    // and so on. The error text is dropped, and the caller sees only "".
    const std::string name = "book" + std::to_string(++databases_);
    const std::string why = run_sql("postgres", "CREATE DATABASE " + name);
    return why.empty() ? conninfo(name) : "";
}

PgServer& pg_server() {
    // Made with the default options, so without TLS and with fsync off; a test that needs either
    // builds its own PgServer.
    static PgServer server;
    return server;
}

}  // namespace test_support
