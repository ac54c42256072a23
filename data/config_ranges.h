#pragma once
// The ranges of the configuration's settings. A Config.KTB restored from
// elsewhere, edited by hand or damaged may hold any value in a field; one
// outside its range is never used: it is put back to its default and named.
#include <string>
#include <vector>

#include "data/config_record.h"

namespace data {

// Puts every field outside its range back to its default; returns what was
// reset, one text each ("first month of the fiscal year 13 (now 1)"). A blank
// job letter and lines per page of 0 are the designed "not set" values (read
// as "W" and 55) and are not named.
std::vector<std::string> reset_values_out_of_range(ConfigRecord& c);

}  // namespace data
