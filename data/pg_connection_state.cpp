/*
 * Holds the program's one PostgreSQL session and turns failures into a status and a message,
 * telling a lost link from a refused statement.
 */
#include "data/pg_connection_state.h"

namespace data::pg {

using base::Status;

PgSession& session() {
    static PgSession s;
    return s;
}

Status connection_failed(const std::string& why) {
    PgSession& s = session();
    if (!s.db.lost()) {
        s.message = why;
        return Status::kGeneralFailure;
    }
    s.joined = false;
    s.message = kUnreachable + why;
    return Status::kNotReady;
}

Status failed(const pgsql::Result& r) {
    // SQLSTATE 23505 is unique_violation.
    if (r.sqlstate() == "23505") {
        session().message = r.message();
        return Status::kDuplicate;
    }
    return connection_failed(r.message());
}

}  // namespace data::pg
