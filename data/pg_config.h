#pragma once
// The configuration record as the one row of the database's configuration
// table: a typed column a field. The texts are kept without the blanks or
// zero bytes that fill them out to their width, which the read puts back.
#include <optional>
#include <string>

#include "pgsql/connection.h"

namespace data {

// The record's bytes (kConfigRecordSize of them) from the row, nullopt
// when there is none.
pgsql::Result read_config_row(pgsql::Connection& db, std::optional<std::string>& record);

// Writes the row from the record's bytes (short ones take the defaults
// where they end); with only_if_none a row already there is kept.
pgsql::Result write_config_row(pgsql::Connection& db, const std::string& record, bool only_if_none);

}  // namespace data
