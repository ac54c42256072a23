#pragma once
// lwtool import: job lines from a CSV file into a data directory.
//   import jobs DIR FILE.csv [--check] [--skip-bad]
// The export's own form or a spreadsheet's (data/job_import.h). Every
// refused row goes to err with its row, column and reason, in file order;
// the summary to out.
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// args start after "import"; FILE is taken where lwtool was started.
// Without --skip-bad nothing is written unless every row passes; with it
// the rows that pass go in. --check writes nothing and gives the status the
// import would. Exit status: 0 every row in, 1 some refused (with
// --skip-bad), 2 nothing written (a refused row without --skip-bad, a file
// or directory that cannot be read, a failed write, a bad argument).
int run_import_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
