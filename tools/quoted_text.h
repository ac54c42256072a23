#pragma once
// Bytes of a record or key written for a reader: in double quotes, CP437
// shown as UTF-8, control characters, NUL bytes, quotes and backslashes as
// \xNN, so that a damaged key reads as what it holds.
#include <string>
#include <string_view>

namespace tools {

std::string quoted_bytes(std::string_view bytes);

}  // namespace tools
