#include "pgsql/connection.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace pgsql {

namespace {

struct ConninfoOptions {
    PQconninfoOption* options = nullptr;
    explicit ConninfoOptions(const std::string& conninfo) {
        options = PQconninfoParse(conninfo.c_str(), nullptr);
    }
    ~ConninfoOptions() {
        if (options) PQconninfoFree(options);
    }
    ConninfoOptions(const ConninfoOptions&) = delete;
    ConninfoOptions& operator=(const ConninfoOptions&) = delete;
};

// libpq's messages run over lines, the continuation indented: one line.
std::string one_line(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\t' || c == '\r') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

struct Connection::Handle {
    PGconn* conn = nullptr;
};

const std::optional<std::string>& Result::at(int row, int column) const {
    return rows_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

std::string Result::text(int row, int column) const { return at(row, column).value_or(""); }

std::int64_t Result::number(int row, int column) const {
    return std::strtoll(text(row, column).c_str(), nullptr, 10);
}

Connection::Connection() : handle_(std::make_unique<Handle>()) {}

Connection::~Connection() { close(); }

bool Connection::open(const std::string& conninfo, const std::string& application_name) {
    close();
    password_.clear();
    {
        const ConninfoOptions parsed(conninfo);
        if (!parsed.options) {
            message_ = "the database setting is not a connection string or URI";
            return false;
        }
        for (const PQconninfoOption* o = parsed.options; o->keyword; ++o) {
            if (std::string(o->keyword) == "password" && o->val) password_ = o->val;
        }
    }
    // dbname with expand_dbname takes the whole string or URI; the name
    // given after it adds to what it says.
    const char* keywords[] = {"dbname", "application_name", "connect_timeout", nullptr};
    const char* values[] = {conninfo.c_str(), application_name.c_str(), "10", nullptr};
    handle_->conn = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(handle_->conn) != CONNECTION_OK) {
        message_ = without_password(one_line(PQerrorMessage(handle_->conn)));
        close();
        return false;
    }
    // The server's notices are for an operator, not the user's screen.
    PQsetNoticeProcessor(handle_->conn, [](void*, const char*) {}, nullptr);
    message_.clear();
    return true;
}

void Connection::close() {
    if (handle_ && handle_->conn) {
        PQfinish(handle_->conn);
        handle_->conn = nullptr;
    }
}

bool Connection::is_open() const { return handle_->conn && PQstatus(handle_->conn) == CONNECTION_OK; }

std::string Connection::without_password(std::string text) const {
    if (password_.empty()) return text;
    for (std::size_t at = text.find(password_); at != std::string::npos; at = text.find(password_, at)) {
        text.replace(at, password_.size(), "********");
    }
    return text;
}

Result Connection::not_connected() {
    Result out;
    out.message_ = message_ = "not connected to the database";
    return out;
}

Result Connection::exec(const std::string& sql, const Params& params) {
    if (!handle_->conn) return not_connected();
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    return result_of(PQexecParams(handle_->conn, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                  values.data(), nullptr, nullptr, 0));
}

Result Connection::run_script(const std::string& sql) {
    if (!handle_->conn) return not_connected();
    return result_of(PQexec(handle_->conn, sql.c_str()));
}

Result Connection::result_of(PGresult* r) {
    Result out;
    const ExecStatusType status = PQresultStatus(r);
    out.ok_ = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!out.ok_) {
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        out.sqlstate_ = state ? state : "";
        out.message_ = message_ = without_password(one_line(PQerrorMessage(handle_->conn)));
    } else {
        out.affected_ = std::strtoll(PQcmdTuples(r), nullptr, 10);
        const int rows = PQntuples(r);
        const int columns = PQnfields(r);
        out.rows_.resize(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i) {
            auto& row = out.rows_[static_cast<std::size_t>(i)];
            row.reserve(static_cast<std::size_t>(columns));
            for (int j = 0; j < columns; ++j) {
                if (PQgetisnull(r, i, j)) {
                    row.emplace_back(std::nullopt);
                } else {
                    row.emplace_back(std::string(PQgetvalue(r, i, j), static_cast<std::size_t>(PQgetlength(r, i, j))));
                }
            }
        }
    }
    PQclear(r);
    return out;
}

Transaction::Transaction(Connection& c, const std::string& begin) : c_(c) { begun_ = c_.exec(begin).ok(); }

Transaction::~Transaction() {
    if (begun_ && !done_) {
        // The failure that ended the transaction is the one reported.
        c_.exec("ROLLBACK");
    }
}

bool Transaction::commit() {
    done_ = true;
    return begun_ && c_.exec("COMMIT").ok();
}

std::string shown_conninfo(const std::string& conninfo) {
    const ConninfoOptions parsed(conninfo);
    if (!parsed.options) return "";
    std::string out;
    for (const PQconninfoOption* o = parsed.options; o->keyword; ++o) {
        if (!o->val || !*o->val || std::string(o->keyword) == "password") continue;
        if (!out.empty()) out += ' ';
        out += std::string(o->keyword) + "=" + o->val;
    }
    return out;
}

}  // namespace pgsql
