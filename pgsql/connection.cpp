#include "pgsql/connection.h"

#include <cassert>
#include <cstdlib>

#include "pgsql/libpq_library.h"

namespace pgsql {

namespace {

// libpq once a connection has been opened (which loads it).
const LibpqLibrary& pq() {
    // Looked up once: a walk reads each value through it.
    static const LibpqLibrary* const library = [] {
        std::string unused;
        return libpq_library(unused);
    }();
    assert(library != nullptr);
    return *library;
}

struct ConninfoOptions {
    const LibpqLibrary& pq;
    PQconninfoOption* options = nullptr;
    ConninfoOptions(const LibpqLibrary& library, const std::string& conninfo) : pq(library) {
        options = pq.conninfo_parse(conninfo.c_str(), nullptr);
    }
    ~ConninfoOptions() {
        if (options) pq.conninfo_free(options);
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

int Result::rows() const { return rows_ ? pq().ntuples(rows_.get()) : 0; }

bool Result::is_null(int row, int column) const {
    assert(row >= 0 && row < rows() && column >= 0 && column < pq().nfields(rows_.get()));
    return pq().get_is_null(rows_.get(), row, column) != 0;
}

std::string_view Result::view(int row, int column) const {
    if (is_null(row, column)) return {};
    return {pq().get_value(rows_.get(), row, column),
            static_cast<std::size_t>(pq().get_length(rows_.get(), row, column))};
}

std::int64_t Result::number(int row, int column) const {
    return std::strtoll(text(row, column).c_str(), nullptr, 10);
}

namespace {

// A binary value's bytes, network order, as an unsigned number.
std::uint64_t big_endian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t out = 0;
    for (std::size_t i = at; i < at + size && i < bytes.size(); ++i) {
        out = out << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return out;
}

std::int64_t signed_of(std::uint64_t value, std::size_t size) {
    const std::uint64_t sign = std::uint64_t{1} << (size * 8 - 1);
    return static_cast<std::int64_t>((value ^ sign) - sign);
}

}  // namespace

std::int64_t Result::integer(int row, int column) const {
    const std::string_view bytes = view(row, column);
    return bytes.empty() ? 0 : signed_of(big_endian(bytes, 0, bytes.size()), bytes.size());
}

std::int64_t Result::ten_thousandths(int row, int column) const {
    // A count of base-10,000 digits, the power of the first, the sign, the
    // scale, then the digits: the first digit after the point is the last
    // a value of four decimals has.
    const std::string_view bytes = view(row, column);
    const auto digits = static_cast<std::size_t>(big_endian(bytes, 0, 2));
    const std::int64_t weight = signed_of(big_endian(bytes, 2, 2), 2);
    const bool negative = big_endian(bytes, 4, 2) == 0x4000;
    std::uint64_t magnitude = 0;
    for (std::int64_t power = weight; power >= -1; --power) {
        const auto i = static_cast<std::size_t>(weight - power);
        magnitude = magnitude * 10000 + (i < digits ? big_endian(bytes, 8 + 2 * i, 2) : 0);
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::int32_t Result::days_from_2000(int row, int column) const {
    return static_cast<std::int32_t>(integer(row, column));
}

Connection::Connection() : handle_(std::make_unique<Handle>()) {}

Connection::~Connection() { close(); }

bool Connection::open(const std::string& conninfo, const std::string& application_name) {
    close();
    password_.clear();
    const LibpqLibrary* library = libpq_library(message_);
    if (library == nullptr) return false;
    {
        const ConninfoOptions parsed(*library, conninfo);
        if (!parsed.options) {
            message_ = "the database setting is not a connection string or URI";
            return false;
        }
        for (const PQconninfoOption* o = parsed.options; o->keyword; ++o) {
            if (std::string(o->keyword) == "password" && o->val) password_ = o->val;
        }
    }
    // dbname with expand_dbname takes the whole string or URI; the names
    // given after it add to what it says, those before it are defaults it
    // may override. The keepalives and the user timeout find a network
    // that went away within half a minute, where TCP alone waits for many.
    const char* keywords[] = {
        "connect_timeout",  "keepalives_idle", "keepalives_interval", "keepalives_count",
        "tcp_user_timeout", "dbname",          "application_name",    nullptr};
    const char* values[] = {"10",   "10", "5", "3", "30000", conninfo.c_str(), application_name.c_str(),
                            nullptr};
    handle_->conn = library->connectdb_params(keywords, values, 1);
    statements_ = 0;
    if (library->status(handle_->conn) != CONNECTION_OK) {
        message_ = without_password(one_line(library->error_message(handle_->conn)));
        close();
        return false;
    }
    // The server's notices are for an operator, not the user's screen.
    library->set_notice_processor(
        handle_->conn, [](void*, const char*) {}, nullptr);
    message_.clear();
    return true;
}

void Connection::close() {
    sent_ = false;
    held_.reset();
    if (handle_ && handle_->conn) {
        pq().finish(handle_->conn);
        handle_->conn = nullptr;
    }
}

bool Connection::is_open() const { return handle_->conn && pq().status(handle_->conn) == CONNECTION_OK; }

bool Connection::lost() const { return handle_->conn && pq().status(handle_->conn) == CONNECTION_BAD; }

bool Connection::in_failed_transaction() const {
    return handle_->conn && pq().transaction_status(handle_->conn) == PQTRANS_INERROR;
}

bool Connection::reconnect() {
    if (!handle_->conn) return false;
    sent_ = false;
    held_.reset();
    pq().reset(handle_->conn);
    if (pq().status(handle_->conn) != CONNECTION_OK) {
        message_ = without_password(one_line(pq().error_message(handle_->conn)));
        return false;
    }
    message_.clear();
    return true;
}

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

std::vector<const char*> Connection::values_of(const Params& params) const {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    return values;
}

Result Connection::exec(const std::string& sql, const Params& params, Format format) {
    if (!handle_->conn) return not_connected();
    drop_sent();
    const std::vector<const char*> values = values_of(params);
    ++statements_;
    return result_of(pq().exec_params(handle_->conn, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                      values.data(), nullptr, nullptr, format == Format::kBinary ? 1 : 0));
}

bool Connection::send(const std::string& sql, const Params& params, Format format) {
    if (!handle_->conn) return false;
    drop_sent();
    const std::vector<const char*> values = values_of(params);
    ++statements_;
    sent_ = pq().send_query_params(handle_->conn, sql.c_str(), static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, format == Format::kBinary ? 1 : 0) == 1;
    return sent_;
}

std::optional<Result> Connection::take_sent() {
    collect_sent();
    std::optional<Result> out = std::move(held_);
    held_.reset();
    return out;
}

void Connection::collect_sent() {
    if (!sent_) return;
    sent_ = false;
    held_ = result_of(pq().get_result(handle_->conn));
    // The statement is done once libpq says there is nothing more.
    while (PGresult* more = pq().get_result(handle_->conn)) pq().clear(more);
}

void Connection::drop_sent() {
    held_.reset();
    if (!sent_) return;
    sent_ = false;
    while (PGresult* r = pq().get_result(handle_->conn)) pq().clear(r);
}

Result Connection::run_script(const std::string& sql) {
    if (!handle_->conn) return not_connected();
    drop_sent();
    ++statements_;
    return result_of(pq().exec(handle_->conn, sql.c_str()));
}

int Connection::socket() const { return is_open() ? pq().socket(handle_->conn) : -1; }

std::vector<Notification> Connection::take_notifications() {
    std::vector<Notification> out;
    if (!handle_->conn) return out;
    const LibpqLibrary& lib = pq();
    // A failed read leaves the connection bad: socket() then says -1.
    if (lib.consume_input(handle_->conn) == 0) return out;
    // Notifications that came after a sent statement's result are read
    // only past it: it is taken as soon as it is all here.
    if (sent_ && lib.is_busy(handle_->conn) == 0) collect_sent();
    const int own = lib.backend_pid(handle_->conn);
    while (PGnotify* n = lib.notifies(handle_->conn)) {
        out.push_back({.channel = n->relname ? n->relname : "",
                       .payload = n->extra ? n->extra : "",
                       .from_this_session = n->be_pid == own});
        lib.freemem(n);
    }
    return out;
}

Result Connection::result_of(PGresult* r) {
    const LibpqLibrary& lib = pq();
    Result out;
    const ExecStatusType status = lib.result_status(r);
    out.ok_ = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!out.ok_) {
        const char* state = r ? lib.result_error_field(r, PG_DIAG_SQLSTATE) : nullptr;
        out.sqlstate_ = state ? state : "";
        out.message_ = message_ = without_password(one_line(lib.error_message(handle_->conn)));
    } else {
        out.affected_ = std::strtoll(lib.cmd_tuples(r), nullptr, 10);
        out.rows_.reset(r, lib.clear);
        return out;
    }
    lib.clear(r);
    return out;
}

Transaction::Transaction(Connection& c, const std::string& begin) : c_(c) { begun_ = c_.exec(begin).ok(); }

Transaction::~Transaction() {
    if (begun_ && !done_) {
        // The failure that ended the transaction is the one reported.
        c_.exec("ROLLBACK");
    }
}

// The server answers the COMMIT of a transaction a failed statement ended
// with a rollback, and no error: that is no commit.
bool Transaction::commit() {
    if (!begun_ || c_.in_failed_transaction()) return false;
    done_ = true;
    return c_.exec("COMMIT").ok();
}

std::string shown_conninfo(const std::string& conninfo) {
    std::string unused;
    const LibpqLibrary* library = libpq_library(unused);
    if (library == nullptr) return "";
    const ConninfoOptions parsed(*library, conninfo);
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
