#pragma once
// Text from a file or the command line written for a reader on a terminal,
// so that what it holds is seen and never drives the terminal.
#include <string>
#include <string_view>

namespace tools {

// Bytes of a record or key: in double quotes, CP437 shown as UTF-8, control
// characters, NUL bytes, quotes and backslashes as \xNN, so that a damaged
// key reads as what it holds.
std::string quoted_bytes(std::string_view bytes);

// A message in UTF-8 as it may go to a terminal: control characters (C0,
// DEL and the C1 range, which terminals take for escape sequences) and
// bytes that are not UTF-8 shown as \xNN, each byte of them; everything
// else as it is.
std::string terminal_text(std::string_view utf8);

}  // namespace tools
