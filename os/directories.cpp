#include "os/directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/drives.h"
#include "os/file_services.h"
#include "os/host_paths.h"
#include "os/name_match.h"

namespace platform::dos {

int current_directory(std::string& dos_path) {
    std::string cwd = current_host_dir();
    if (cwd.empty()) return kPathNotFound;
    std::string below;
    char letter = drive_of(cwd, below);
    dos_path = std::string(1, letter) + ":\\";
    for (char c : below) dos_path += c == '/' ? '\\' : fold_case(c);
    return kOk;
}

int change_directory(std::string_view name) {
    std::string path;
    if (int rc = resolve_path(name, path); rc != kOk) return rc;
    if (chdir(path.c_str()) == 0) return kOk;
    return errno == ENOENT ? kPathNotFound : error_from_errno(errno);
}

int make_directory(std::string_view name) {
    std::string path;
    if (int rc = resolve_path(name, path); rc != kOk) return rc;
    if (mkdir(path.c_str(), 0777) == 0) return kOk;
    return errno == EEXIST ? kAccessDenied : error_from_errno(errno);
}

}  // namespace platform::dos
