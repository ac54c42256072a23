#pragma once
// lwtool migrate: a job book from the key files of a directory into an
// empty PostgreSQL database, or from a database into an empty directory.
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// args after "migrate": "DIR --to URI" or "--from URI DIR". Exit status 0
// when copied, 1 when it could not be, 2 for a usage error.
int run_migrate_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tools
