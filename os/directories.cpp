/*
 * Translates between DOS paths and host directories, and makes, enters and probes directories by
 * DOS name. Names coming in pass through resolve_path before any system call, and a host failure
 * goes back as a Status. Paths going out are built by dos_directory_of from the drive table's
 * answer. change_directory moves the working directory of the whole process, so later relative
 * names start from there.
 */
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

std::string dos_directory_of(const std::string& host_dir) {
    std::string below;
    const char letter = drive_of(host_dir, below);
    std::string dos_path = std::string(1, letter) + ":\\";
    for (char c : below) dos_path += c == '/' ? '\\' : c;
    return dos_path;
}

Status current_directory(std::string& dos_path) {
    std::string cwd = current_host_dir();
    if (cwd.empty()) return Status::kPathNotFound;
    dos_path = dos_directory_of(cwd);
    for (char& c : dos_path) c = fold_case(c);
    return Status::kOk;
}

Status change_directory(std::string_view name) {
    std::string path;
    if (Status rc = resolve_path(name, path); rc != Status::kOk) return rc;
    if (chdir(path.c_str()) == 0) return Status::kOk;
    // error_from_errno would call ENOENT a missing file; for a directory the answer is
    // kPathNotFound.
    return errno == ENOENT ? Status::kPathNotFound : error_from_errno(errno);
}

Status find_directory(std::string_view name) {
    std::string path;
    if (Status rc = resolve_path(name, path); rc != Status::kOk) return rc;
    return is_directory(path) ? Status::kOk : Status::kPathNotFound;
}

Status make_directory_levels(std::string_view name, std::string& failed_at) {
    // The drive prefix is never a level. "C:\A\B" starts at 2 and tries "C:\A", then "C:\A\B".
    const std::size_t start = name.size() >= 2 && name[1] == ':' ? 2 : 0;
    for (std::size_t end = start; end <= name.size(); ++end) {
        if (end < name.size() && !is_separator(name[end])) continue;
        const std::string_view level = name.substr(0, end);
        const bool root = end == start || (end == start + 1 && is_separator(name[start]));
        // Roots need no making, and a doubled or trailing separator would only repeat the level
        // before it.
        if (root || (end > 0 && is_separator(name[end - 1]))) continue;
        Status rc = find_directory(level);
        // Only a missing level is made; kNotReady and the like stop the walk. A plain file of that
        // name also counts as missing here, and mkdir then fails with kAccessDenied.
        if (rc == Status::kPathNotFound) rc = make_directory(level);
        if (rc != Status::kOk) {
            failed_at = std::string(level);
            return rc;
        }
    }
    return Status::kOk;
}

Status make_directory(std::string_view name) {
    std::string path;
    if (Status rc = resolve_path(name, path); rc != Status::kOk) return rc;
    if (mkdir(path.c_str(), 0777) == 0) return Status::kOk;
    return errno == EEXIST ? Status::kAccessDenied : error_from_errno(errno);
}

}  // namespace os
