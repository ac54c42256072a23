#include "os/directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/drives.h"
#include "os/file_services.h"
#include "os/host_paths.h"
#include "os/name_match.h"

namespace os {

using base::Status;

Status current_directory(std::string& dos_path) {
    std::string cwd = current_host_dir();
    if (cwd.empty()) return Status::kPathNotFound;
    std::string below;
    char letter = drive_of(cwd, below);
    dos_path = std::string(1, letter) + ":\\";
    for (char c : below) dos_path += c == '/' ? '\\' : fold_case(c);
    return Status::kOk;
}

Status change_directory(std::string_view name) {
    std::string path;
    if (Status rc = resolve_path(name, path); rc != Status::kOk) return rc;
    if (chdir(path.c_str()) == 0) return Status::kOk;
    return errno == ENOENT ? Status::kPathNotFound : error_from_errno(errno);
}

Status make_directory(std::string_view name) {
    std::string path;
    if (Status rc = resolve_path(name, path); rc != Status::kOk) return rc;
    if (mkdir(path.c_str(), 0777) == 0) return Status::kOk;
    return errno == EEXIST ? Status::kAccessDenied : error_from_errno(errno);
}

}  // namespace os
