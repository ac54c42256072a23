/*
 * Turns DOS paths into host paths for an archiver's arguments and runs the archiver with its
 * output on the screen. Both functions report in the same way: an empty string for success,
 * otherwise a sentence for the user.
 */
#include "maint/archiver_run.h"
#include "maint/program_output_text.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/status.h"
#include "os/file_services.h"
#include "os/run_program.h"
#include "ui/platform/backend.h"
#include "ui/platform/teletype.h"

namespace maint {

std::string archiver_path(const std::string& dos_path, std::string& host_path) {
    if (const base::Status rc = os::resolve_path(dos_path, host_path); rc != base::Status::kOk)
        return dos_path + " cannot be reached (DOS error " + base::to_string(rc) + ").";
    std::error_code failed;  // a path that cannot be made absolute is passed as it is
    const std::filesystem::path absolute = std::filesystem::absolute(host_path, failed);
    if (!failed) host_path = absolute.string();
    return "";
}

std::string run_archiver(const Archiver& archiver, const std::vector<std::string>& argv, int attr,
                         const std::function<bool(int exit_code)>& succeeded) {
    int exit_code = 0;
    ProgramOutputText text;
    // Each piece of output is flushed at once, so the user sees progress during a long run. One
    // text object takes all the pieces in order.
    const base::Status ran = os::run_program_captured(argv, exit_code, [&](std::string_view bytes) {
        platform::write_teletype(text.add(bytes), attr);
        platform::flush();
    });
    // The order matters: a missing program gets its own advice before the general failure, and
    // exit_code means something only once the program has run.
    if (ran == base::Status::kFileNotFound)
        return archiver.program + " is not installed: install the package " + archiver.package + ".";
    if (ran != base::Status::kOk)
        return archiver.program + " could not be started (DOS error " + base::to_string(ran) + ").";
    if (!succeeded(exit_code))
        return archiver.program + " ended with exit code " + std::to_string(exit_code) + ".";
    return "";
}

}  // namespace maint
