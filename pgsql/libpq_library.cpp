/*
 * Resolves libpq's functions at run time into a table of typed pointers that callers use instead
 * of linking to the library. The first request loads the library and looks up each call; later
 * requests get that same outcome, either the complete table or nullptr with the error text.
 */
#include "pgsql/libpq_library.h"

#include "os/shared_library.h"

namespace pgsql {

namespace {

struct Loaded {
    LibpqLibrary calls;
    std::string error;  // empty when every call was found
};

Loaded load() {
    Loaded out;
    const std::string label = "the PostgreSQL client library " + std::string(kLibpqLibraryName);
    // Kept loaded for the rest of the run: connections live in it.
    void* handle = os::load_shared_library(kLibpqLibraryName, label, out.error);
    if (handle == nullptr) return out;
    LibpqLibrary& c = out.calls;
    std::string& e = out.error;
    // The pointer's type comes from the field and the symbol from the string, so the compiler
    // cannot notice a name paired with the wrong field.
    const auto find = [&](const char* name, auto& call) {
        return os::find_call(handle, name, label, call, e);
    };
    // The && chain stops at the first call not found, leaving the fields after it null.
    const bool all =
        find("PQclear", c.clear) && find("PQcmdTuples", c.cmd_tuples) &&
        find("PQconnectdbParams", c.connectdb_params) && find("PQconninfoFree", c.conninfo_free) &&
        find("PQconninfoParse", c.conninfo_parse) && find("PQerrorMessage", c.error_message) &&
        find("PQexec", c.exec) && find("PQexecParams", c.exec_params) && find("PQfinish", c.finish) &&
        find("PQgetisnull", c.get_is_null) && find("PQgetlength", c.get_length) &&
        find("PQgetvalue", c.get_value) && find("PQnfields", c.nfields) && find("PQntuples", c.ntuples) &&
        find("PQreset", c.reset) &&
        find("PQresultErrorField", c.result_error_field) && find("PQresultStatus", c.result_status) &&
        find("PQsetNoticeProcessor", c.set_notice_processor) && find("PQstatus", c.status) &&
        find("PQtransactionStatus", c.transaction_status) &&
        find("PQbackendPID", c.backend_pid) && find("PQconsumeInput", c.consume_input) &&
        find("PQfreemem", c.freemem) && find("PQnotifies", c.notifies) && find("PQsocket", c.socket) &&
        find("PQsendQueryParams", c.send_query_params) && find("PQgetResult", c.get_result) &&
        find("PQisBusy", c.is_busy);
    // Pointers already filled in dangle after this, so the table must not be handed out.
    if (!all) os::unload_shared_library(handle);
    return out;
}

}  // namespace

const LibpqLibrary* libpq_library(std::string& error) {
    // Initialised once, even with several threads calling; a failure is kept too, so installing
    // the library needs a restart.
    static const Loaded loaded = load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

}  // namespace pgsql
