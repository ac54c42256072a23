#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "os/file_services.h"

namespace platform::dos {

int delete_file(std::string_view name) {
    std::string path;
    if (int rc = resolve_path(name, path); rc != kOk) return rc;
    return unlink(path.c_str()) == 0 ? kOk : error_from_errno(errno);
}

int rename_file(std::string_view from, std::string_view to) {
    std::string src, dst;
    if (int rc = resolve_path(from, src); rc != kOk) return rc;
    if (int rc = resolve_path(to, dst); rc != kOk) return rc;
    struct stat st{};
    if (lstat(src.c_str(), &st) != 0) return error_from_errno(errno);
    // Both names already lead to the one file (they differ only in case).
    if (src == dst) return kOk;
    // DOS never renames over an existing file: that would lose it.
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return kOk;
    if (errno == EEXIST) return kAccessDenied;
    if (errno != EINVAL) return error_from_errno(errno);
    // A file system without RENAME_NOREPLACE: check first, then rename.
    if (lstat(dst.c_str(), &st) == 0) return kAccessDenied;
    return rename(src.c_str(), dst.c_str()) == 0 ? kOk : error_from_errno(errno);
}

}  // namespace platform::dos
