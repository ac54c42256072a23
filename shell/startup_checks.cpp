/*
 * Turns the results of file access checks into text for the user. Both functions return an empty
 * string when nothing is wrong, and otherwise a message that says where the trouble is and what to
 * do; showing it and stopping the program is left to the caller.
 */
#include "shell/startup_checks.h"

#include "base/cp437.h"
#include "os/access_checks.h"
#include "os/file_services.h"
#include "os/host_paths.h"

namespace shell {

using base::operator""_cp;

std::string data_dir_problem(const std::string& host_dir) {
    const os::WriteCheck check = os::check_write(host_dir);
    if (check.access == os::WriteAccess::kAllowed) return "";
    // Stays in use for a denial that is neither read-only nor a matter of another owner.
    std::string advice = "Start Ledgerwick in a directory you can write to.";
    if (check.access == os::WriteAccess::kReadOnly) {
        advice = "Make it writable (chmod u+w) or start Ledgerwick in another directory.";
    } else if (check.access == os::WriteAccess::kOtherOwner) {
        advice = "Start Ledgerwick in a directory of your own, or ask " + check.detail +
                 " to let you write in this one.";
    }
    return std::string("Data directory■"_cp) + "The data directory " + host_dir +
           " cannot be written: " + os::write_denial(check) + ". " + advice +
           " Nothing was written; the program will now stop.";
}

std::string fkey_list_problem(const std::string& program_dir, const std::vector<std::string>& searched) {
    std::string host;
    // A name that resolves to something other than a regular file, such as a directory, counts as
    // missing.
    if (os::resolve_path(program_dir + "FKEY.LST", host) != base::Status::kOk || !os::is_regular_file(host)) {
        std::string places;
        // Two directories A and B come out as "A and B"; a single one stands alone.
        for (const std::string& dir : searched) places += (places.empty() ? "" : " and ") + dir;
        return "FKEY.LST is not on the disk. Try re-installing from floppy disk.~Looked for in " + places +
               ".";
    }
    if (const std::string error = os::read_error(host); !error.empty()) {
        return host + " cannot be read (" + error + "). Make it readable, or re-install Ledgerwick.";
    }
    return "";
}

}  // namespace shell
