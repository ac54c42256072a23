#pragma once
// Where the companion files (FKEY.LST, PRINTER.DAT, the help file, KTB.TXT)
// are: beside the program in a build tree, in ../share/ledgerwick/ next to
// the bin/ directory of an installed copy.
#include <string>
#include <vector>

namespace os {

// The directories looked in for the program at program_file (a host path),
// in order, each ending in "/".
std::vector<std::string> companion_dirs(const std::string& program_file);

// The first of those that holds FKEY.LST (in any case), else the first.
std::string find_companion_dir(const std::string& program_file);

}  // namespace os
