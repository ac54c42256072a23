/*
 * Reports, changes and creates directories under DOS names, resolving them to host paths and
 * turning errno into DOS error codes.
 */
#include "ui/platform/dos/directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ui/platform/dos/drives.h"
#include "ui/platform/dos/file_services.h"
#include "ui/platform/dos/host_paths.h"
#include "ui/platform/dos/name_match.h"

namespace platform::dos {

int current_directory(std::string& dos_path) {
    std::string cwd = current_host_dir();
    if (cwd.empty()) return kPathNotFound;
    std::string below;
    char letter = drive_of(cwd, below);
    dos_path = std::string(1, letter) + ":\\";
    // Only the part below the drive's root is converted: slashes become backslashes and letters
    // are case-folded.
    for (char c : below) dos_path += c == '/' ? '\\' : fold_case(c);
    return kOk;
}

int change_directory(std::string_view name) {
    std::string path;
    if (int rc = resolve_path(name, path); rc != kOk) return rc;
    if (chdir(path.c_str()) == 0) return kOk;
    // A missing directory is answered as path not found, without going through the general errno
    // mapping.
    return errno == ENOENT ? kPathNotFound : error_from_errno(errno);
}

int make_directory(std::string_view name) {
    std::string path;
    if (int rc = resolve_path(name, path); rc != kOk) return rc;
    if (mkdir(path.c_str(), 0777) == 0) return kOk;
    // A name that already exists is answered as access denied.
    return errno == EEXIST ? kAccessDenied : error_from_errno(errno);
}

}  // namespace platform::dos
