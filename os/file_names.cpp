/*
 * Deletes, renames, replaces and links files by DOS name, and commits the directory entries that
 * such changes leave behind. Each function passes the change hook first, then resolves its names,
 * and only then touches the host, so a refused change or a bad name leaves the disk as it was. A
 * change of names and its commit are separate calls: commit_directory_of has to follow when the
 * new entries must be on disk.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "os/file_services.h"

namespace os {

using base::Status;

Status delete_file(std::string_view name) {
    if (Status rc = pass_change_hook(); rc != Status::kOk) return rc;
    std::string path;
    if (Status rc = resolve_path(name, path); rc != Status::kOk) return rc;
    // For a directory Linux gives EISDIR, which becomes kAccessDenied.
    return unlink(path.c_str()) == 0 ? Status::kOk : error_from_errno(errno);
}

Status rename_file(std::string_view from, std::string_view to) {
    if (Status rc = pass_change_hook(); rc != Status::kOk) return rc;
    std::string src, dst;
    if (Status rc = resolve_path(from, src); rc != Status::kOk) return rc;
    if (Status rc = resolve_path(to, dst); rc != Status::kOk) return rc;
    struct stat st {};
    // Must come before the comparison below, or renaming a missing file to itself would succeed.
    // lstat looks at a link itself, so one whose target is gone can still be renamed.
    if (lstat(src.c_str(), &st) != 0) return error_from_errno(errno);
    // Both names already lead to the one file (they differ only in case).
    if (src == dst) return Status::kOk;
    // DOS never renames over an existing file: that would lose it.
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return Status::kOk;
    if (errno == EEXIST) return Status::kAccessDenied;
    // Any other error is final; only EINVAL, the sign of an unsupported flag, goes on to the plain
    // rename.
    if (errno != EINVAL) return error_from_errno(errno);
    // A file system without RENAME_NOREPLACE: check first, then rename.
    if (lstat(dst.c_str(), &st) == 0) return Status::kAccessDenied;
    return rename(src.c_str(), dst.c_str()) == 0 ? Status::kOk : error_from_errno(errno);
}

Status replace_file(std::string_view from, std::string_view to) {
    if (Status rc = pass_change_hook(); rc != Status::kOk) return rc;
    std::string src, dst;
    if (Status rc = resolve_path(from, src); rc != Status::kOk) return rc;
    if (Status rc = resolve_path(to, dst); rc != Status::kOk) return rc;
    // Overwriting is wanted here, so plain rename serves. If both names are hard links to one
    // file, rename succeeds but does nothing, and from remains.
    return rename(src.c_str(), dst.c_str()) == 0 ? Status::kOk : error_from_errno(errno);
}

Status link_file(std::string_view existing, std::string_view new_name) {
    if (Status rc = pass_change_hook(); rc != Status::kOk) return rc;
    std::string src, dst;
    if (Status rc = resolve_path(existing, src); rc != Status::kOk) return rc;
    if (Status rc = resolve_path(new_name, dst); rc != Status::kOk) return rc;
    // link never overwrites. Across file systems it fails with EXDEV, which comes out as
    // kGeneralFailure.
    return link(src.c_str(), dst.c_str()) == 0 ? Status::kOk : error_from_errno(errno);
}

Status commit_directory_of(std::string_view name) {
    if (Status rc = pass_change_hook(); rc != Status::kOk) return rc;
    std::string path;
    // A missing file is no obstacle, since only its directory is opened; the name may just have
    // been deleted.
    if (Status rc = resolve_path(name, path); rc != Status::kOk && rc != Status::kFileNotFound) return rc;
    const std::size_t cut = path.rfind('/');
    // "/data/x" gives "/data", "x" gives "." and "/x" gives "/", where the cut alone would leave
    // an empty path.
    const std::string dir = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return error_from_errno(errno);
    // The status is taken before close, which may change errno.
    const Status rc = fsync(fd) == 0 ? Status::kOk : error_from_errno(errno);
    close(fd);
    return rc;
}

}  // namespace os
