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

// The same for the file at the host path: only a regular file (a directory,
// device or pipe is refused), read a part at a time and no further than its
// kind's header implies (a data file's records up to its next record number,
// an index file's nodes the root leads to, the one record of Config.KTB, the
// records of PRINTER.DAT the program reads), so that any file is dumped in
// bounded memory. Returns lwtool's exit status: 0 dumped; 1 of no known
// kind, or the reading stopped; 2 not to be read or not a regular file;
// with a message in error but for 0.
int dump_file(const std::string& path, std::ostream& out, std::string& error);

}  // namespace tools
