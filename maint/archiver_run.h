#pragma once
// Running an archiver of the back-up or the restore with its output on the
// screen, and saying what went wrong when it did not do its work.
#include <functional>
#include <string>
#include <vector>

#include "maint/backup_method.h"

namespace maint {

// The absolute host path of a DOS path, for an argument vector (a restore
// runs its archiver from another directory). "" when it was found, else the
// problem: "A:\ cannot be reached (DOS error 21)."
std::string archiver_path(const std::string& dos_path, std::string& host_path);

// Runs argv (no shell) with no input, its output shown on the screen as it
// comes, at the cursor in attr and scrolling at the bottom, so it stays in
// view under the finished notice. "" when the archiver ran and
// succeeded(its exit code) holds; otherwise the problem for the finished
// notice: not installed (naming its Debian package), not started, or the
// exit code it ended with.
std::string run_archiver(const Archiver& archiver, const std::vector<std::string>& argv, int attr,
                         const std::function<bool(int exit_code)>& succeeded);

}  // namespace maint
