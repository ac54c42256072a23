#pragma once
// lwtool rebuild: the program's rebuild (data/rebuild.h) on the data
// directory that is the current directory. A directory whose last run did
// not end cleanly, or with a damaged header, gets the recovery; any other is
// packed as the File menu packs it.
#include <ostream>
#include <string>

namespace tools {

struct RebuildReport {
    bool ok = false;
    std::string text;  // the summary, or why the rebuild did not run or stopped
};

// progress gets a line that is rewritten in place ("\r") with the phase and
// its percentage when show_progress is set (a terminal). Starts and ends the
// index manager itself.
RebuildReport rebuild_data_dir(std::ostream& progress, bool show_progress);

// The rebuild of a PostgreSQL database's job book (a libpq connection
// string or URI): the history made again from the lines alone, as for the
// key files.
RebuildReport rebuild_database(const std::string& database);

}  // namespace tools
