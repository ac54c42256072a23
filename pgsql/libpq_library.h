#pragma once
// libpq, loaded the first time the job book is on a PostgreSQL server: a run
// on the key files loads neither it nor what it brings (TLS, Kerberos,
// LDAP), so the programs start on the C and C++ libraries alone. Only the
// connection (pgsql/connection.cpp) uses it.
#include <libpq-fe.h>

#include <string>

namespace pgsql {

// The calls the connection makes, with libpq's own types.
struct LibpqLibrary {
    decltype(&::PQclear) clear = nullptr;
    decltype(&::PQcmdTuples) cmd_tuples = nullptr;
    decltype(&::PQconnectdbParams) connectdb_params = nullptr;
    decltype(&::PQconninfoFree) conninfo_free = nullptr;
    decltype(&::PQconninfoParse) conninfo_parse = nullptr;
    decltype(&::PQerrorMessage) error_message = nullptr;
    decltype(&::PQexec) exec = nullptr;
    decltype(&::PQexecParams) exec_params = nullptr;
    decltype(&::PQfinish) finish = nullptr;
    decltype(&::PQgetisnull) get_is_null = nullptr;
    decltype(&::PQgetlength) get_length = nullptr;
    decltype(&::PQgetvalue) get_value = nullptr;
    decltype(&::PQnfields) nfields = nullptr;
    decltype(&::PQntuples) ntuples = nullptr;
    decltype(&::PQreset) reset = nullptr;
    decltype(&::PQresultErrorField) result_error_field = nullptr;
    decltype(&::PQresultStatus) result_status = nullptr;
    decltype(&::PQsetNoticeProcessor) set_notice_processor = nullptr;
    decltype(&::PQstatus) status = nullptr;
    decltype(&::PQtransactionStatus) transaction_status = nullptr;
    // What another session's NOTIFY brings, read while the program waits.
    decltype(&::PQbackendPID) backend_pid = nullptr;
    decltype(&::PQconsumeInput) consume_input = nullptr;
    decltype(&::PQfreemem) freemem = nullptr;
    decltype(&::PQnotifies) notifies = nullptr;
    decltype(&::PQsocket) socket = nullptr;
    // A statement sent ahead, its result read later.
    decltype(&::PQsendQueryParams) send_query_params = nullptr;
    decltype(&::PQgetResult) get_result = nullptr;
    decltype(&::PQisBusy) is_busy = nullptr;
};

// The name the library is loaded by (the libpq5 package's).
inline constexpr const char* kLibpqLibraryName = "libpq.so.5";

// libpq, loaded once; nullptr when it cannot be, with why in error (for the
// user: the library missing, or a call missing from it).
const LibpqLibrary* libpq_library(std::string& error);

}  // namespace pgsql
