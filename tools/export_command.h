#pragma once
// lwtool export: the job files as CSV for a spreadsheet.
//   export jobs DIR [--out FILE|-]      every job line with every field
//   export history DIR [--out FILE|-]   every month's counts and totals
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// args start after "export". Exit status: 0 written, 1 a failure to open
// the files or to write, 2 an argument refused.
int run_export_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
