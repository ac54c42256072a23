#pragma once
// The tables of the job book on PostgreSQL and their versions. Each
// version is one migration, applied in order in one transaction; the
// version table says which the database holds.
#include <string>

#include "pgsql/connection.h"

namespace data {

// The newest schema this program knows.
extern const int kPgSchemaVersion;

// Creates the tables in an empty database, or applies the migrations it
// lacks up to the version asked (the newest unless a test asks for an
// older one); "" when done, else why not (a newer schema is refused).
std::string bring_schema_up_to_date(pgsql::Connection& db, int version_wanted = kPgSchemaVersion);

}  // namespace data
