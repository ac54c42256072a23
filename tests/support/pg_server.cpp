#include "support/pg_server.h"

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
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const fs::path bin = e.path() / "bin";
        if (fs::exists(bin / "initdb") && bin.string() > best) best = bin.string();
    }
    return best;
}

}  // namespace

std::string PgServer::as_owner(const std::string& command) const {
    return ::getuid() == 0 ? "runuser -u postgres -- " + command : command;
}

PgServer::PgServer(const PgServerOptions& options) {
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
    dir_ = pattern;
    fs::create_directories(dir_ + "/run");
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    if (::getuid() == 0) {
        const CommandRun owned = run_command("chown -R postgres: " + shell_quote(dir_));
        if (owned.status != 0) {
            reason_ = "running as root, and there is no user postgres to run the server: " + owned.output;
            return;
        }
    }
    std::random_device random;
    port_ = 20000 + static_cast<int>(random() % 40000);
    const std::string data = shell_quote(dir_ + "/data");
    const CommandRun made = run_command(as_owner(shell_quote(bin_ + "/initdb") + " -D " + data +
                                                 " -U lw -A trust -E UTF8 --no-locale --no-sync 2>&1"));
    const std::string sync = options.durable ? "" : " -c fsync=off -c full_page_writes=off";
    if (made.status != 0) {
        reason_ = "initdb failed: " + made.output;
        return;
    }
    // The clerk's password is checked; everyone else is trusted.
    std::ofstream(dir_ + "/data/pg_hba.conf") << "local all clerk scram-sha-256\nlocal all all trust\n";
    const CommandRun started = run_command(as_owner(
        shell_quote(bin_ + "/pg_ctl") + " -D " + data + " -l " + shell_quote(dir_ + "/server.log") +
        " -w -t 30 -o " +
        shell_quote("-c listen_addresses='' -k " + dir_ + "/run -p " + std::to_string(port_) +
                    sync) +
        " start 2>&1"));
    if (started.status != 0) {
        reason_ = "the server did not start: " + started.output;
        return;
    }
    if (const std::string why = run_sql("postgres", "CREATE ROLE clerk LOGIN PASSWORD '" +
                                                        std::string(kClerkPassword) + "'");
        !why.empty()) {
        reason_ = "the test roles could not be made: " + why;
    }
}

PgServer::~PgServer() {
    if (dir_.empty()) return;
    if (!bin_.empty()) {
        run_command(as_owner(shell_quote(bin_ + "/pg_ctl") + " -D " + shell_quote(dir_ + "/data") +
                             " -m fast -w stop >/dev/null 2>&1"));
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string PgServer::conninfo(const std::string& database, const std::string& user,
                               const std::string& password) const {
    std::string out = "host=" + dir_ + "/run port=" + std::to_string(port_) + " dbname=" + database + " user=" + user;
    return password.empty() ? out : out + " password=" + password;
}

std::string PgServer::run_sql(const std::string& database, const std::string& sql) const {
    pgsql::Connection c;
    if (!c.open(conninfo(database), "lw-test")) return c.message();
    const pgsql::Result r = c.run_script(sql);
    return r.ok() ? "" : r.message();
}

std::string PgServer::new_database() {
    const std::string name = "book" + std::to_string(++databases_);
    const std::string why = run_sql("postgres", "CREATE DATABASE " + name);
    return why.empty() ? conninfo(name) : "";
}

PgServer& pg_server() {
    static PgServer server;
    return server;
}

}  // namespace test_support
