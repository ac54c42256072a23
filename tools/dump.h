#pragma once
// A readable dump of one of the program's files, told apart by name and
// first byte: Config.KTB, PRINTER.DAT, a data file (Jobs.KTB, YTD.KTB or any
// other) or an index file.
#include <ostream>
#include <string>
#include <string_view>

namespace tools {

// Writes the dump of the file's bytes; false with a message in error when
// the bytes are of no known kind.
bool dump_bytes(std::string_view file_name, const std::string& bytes, std::ostream& out, std::string& error);

}  // namespace tools
