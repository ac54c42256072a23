#pragma once
// Running an archiver of the back-up or the restore with the terminal given
// to it, and saying what went wrong when it did not do its work.
#include <functional>
#include <string>
#include <vector>

#include "maint/backup_method.h"

namespace maint {

// Runs argv (no shell) while the terminal is released. "" when the archiver
// ran and succeeded(its exit code) holds; otherwise the problem for the
// finished notice: not installed (naming its Debian package), not started,
// or the exit code it ended with.
// The absolute host path of a DOS path, for an argument vector (a restore
// runs its archiver from another directory). "" when it was found, else the
// problem: "A:\ cannot be reached (DOS error 21)."
std::string archiver_path(const std::string& dos_path, std::string& host_path);

std::string run_archiver(const Archiver& archiver, const std::vector<std::string>& argv,
                         const std::function<bool(int exit_code)>& succeeded);

}  // namespace maint
