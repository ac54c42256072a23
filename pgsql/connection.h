#pragma once
// A small layer over libpq: a connection, the result of a statement and a
// transaction, each owning what libpq hands out. Every value reaches the
// server as a parameter of a statement written in the code, never spliced
// into its text. Messages never hold the connection's password.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_result;

namespace pgsql {

// How a statement's rows come back: as text, or in the server's binary
// form, which neither side has to print or parse (a walk of the whole book
// spends most of its time on that).
enum class Format { kText, kBinary };

// The outcome of a statement: its rows, each value as text or in binary
// form as the statement asked, or why it failed. The values are read where
// libpq keeps them, not copied.
class Result {
public:
    bool ok() const { return ok_; }
    const std::string& message() const { return message_; }
    // The server's SQLSTATE of a failure ("40001", "23505"), "" for none.
    const std::string& sqlstate() const { return sqlstate_; }
    int rows() const;
    bool is_null(int row, int column) const;
    // The value's bytes, "" for NULL; valid while the result lives.
    std::string_view view(int row, int column) const;
    std::string text(int row, int column) const { return std::string(view(row, column)); }
    std::int64_t number(int row, int column) const;
    // Binary values: an integer (smallint, integer or bigint); a numeric of
    // at most four decimals in ten-thousandths, exact; a date as days from
    // 2000-01-01.
    std::int64_t integer(int row, int column) const;
    std::int64_t ten_thousandths(int row, int column) const;
    std::int32_t days_from_2000(int row, int column) const;
    // Rows an INSERT, UPDATE or DELETE touched.
    std::int64_t affected() const { return affected_; }

private:
    friend class Connection;
    bool ok_ = false;
    std::string message_;
    std::string sqlstate_;
    std::int64_t affected_ = 0;
    std::shared_ptr<::pg_result> rows_;
};

using Params = std::vector<std::optional<std::string>>;

// A NOTIFY the connection received on a channel it listens to.
struct Notification {
    std::string channel;
    std::string payload;
    bool from_this_session = false;  // sent by this connection's own backend
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects with a libpq connection string or URI; application_name
    // names the session to the others. False with message() on failure.
    bool open(const std::string& conninfo, const std::string& application_name);
    void close();
    bool is_open() const;
    // Opened once, and the link to the server is broken since (the server
    // stopped or restarted, the network cut): what the next statement
    // would meet.
    bool lost() const;
    // In a transaction that a failed statement has ended: its COMMIT would
    // roll it back.
    bool in_failed_transaction() const;
    // Connects again with what open was given; false with message() while
    // the server cannot be reached.
    bool reconnect();
    // Why the last open or statement failed, the password taken out.
    const std::string& message() const { return message_; }

    // One parameterised statement; $1, $2 ... are params in order.
    Result exec(const std::string& sql, const Params& params = {}, Format format = Format::kText);
    // A statement sent ahead: the server works on it while the program
    // does something else, and take_sent() reads its result. Any other
    // statement (or the next send) first drops it unread.
    bool send(const std::string& sql, const Params& params = {}, Format format = Format::kText);
    // The sent statement's result; nullopt when none waits (none was sent,
    // or another statement dropped it).
    std::optional<Result> take_sent();
    // Several statements of the program's own text, no values: the schema.
    Result run_script(const std::string& sql);
    // The statements sent since the connection was made, for the measures
    // of what a walk costs.
    std::int64_t statements() const { return statements_; }

    // The connection's socket, for a wait that also wakes when the server
    // sends something; -1 while not connected.
    int socket() const;
    // Reads what the server has sent without waiting and takes the
    // notifications received so far (during statements too), oldest first.
    std::vector<Notification> take_notifications();

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::string password_;
    std::string message_;
    std::int64_t statements_ = 0;
    bool sent_ = false;  // a statement sent, its result not read
    // The sent statement's result, read so that notifications behind it
    // are seen before take_sent() asks for it.
    std::optional<Result> held_;
    void collect_sent();
    void drop_sent();
    std::vector<const char*> values_of(const Params& params) const;
    std::string without_password(std::string text) const;
    Result result_of(::pg_result* r);
    Result not_connected();
};

// BEGIN at construction, ROLLBACK at destruction unless commit() succeeded.
class Transaction {
public:
    explicit Transaction(Connection& c, const std::string& begin = "BEGIN");
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool begun() const { return begun_; }
    [[nodiscard]] bool commit();

private:
    Connection& c_;
    bool begun_ = false;
    bool done_ = false;
};

// The connection string as it may be shown: every option but the password
// ("host=db1 port=5432 dbname=jobs user=anna"); "" when it does not parse.
std::string shown_conninfo(const std::string& conninfo);

}  // namespace pgsql
