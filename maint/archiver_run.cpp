#include "maint/archiver_run.h"

#include "base/status.h"
#include "os/run_program.h"
#include "ui/platform/outside_program.h"

namespace maint {

std::string run_archiver(const Archiver& archiver, const std::vector<std::string>& argv,
                         const std::function<bool(int exit_code)>& succeeded) {
    base::Status ran = base::Status::kOk;
    int exit_code = 0;
    platform::run_outside([&] { ran = os::run_program(argv, exit_code); });
    if (ran == base::Status::kFileNotFound)
        return archiver.program + " is not installed: install the package " + archiver.package + ".";
    if (ran != base::Status::kOk)
        return archiver.program + " could not be started (DOS error " + base::to_string(ran) + ").";
    if (!succeeded(exit_code))
        return archiver.program + " ended with exit code " + std::to_string(exit_code) + ".";
    return "";
}

}  // namespace maint
