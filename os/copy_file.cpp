#include "os/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "os/file_services.h"
#include "os/host_paths.h"
#include "os/name_match.h"

namespace os {

using base::Status;
namespace {

// Closes a descriptor when the scope ends.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

// The host path of the target: to itself, or the source's name inside it
// when to is a directory.
Status target_path(const std::string& source, std::string_view to, std::string& path) {
    to = to.substr(0, to.find('\0'));
    if (Status rc = resolve_path(to, path); rc != Status::kOk) return rc;
    // "A:", "A:\" and "DATA\" name directories whether they exist or not.
    bool names_dir = name_start(to) == to.size();
    if (!names_dir && !is_directory(path)) return Status::kOk;
    std::string inside(to);
    if (!names_dir) inside += '\\';
    inside += source.substr(source.rfind('/') + 1);
    return resolve_path(inside, path);
}

Status copy_data(int in, int out) {
    std::vector<char> buf(64 * 1024);
    std::uint64_t pos = 0;
    for (;;) {
        ssize_t got = read(in, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return error_from_errno(errno);
        if (got == 0) return Status::kOk;
        if (Status rc = write_at(out, pos, buf.data(), static_cast<std::size_t>(got)); rc != Status::kOk)
            return rc;
        pos += static_cast<std::uint64_t>(got);
    }
}

}  // namespace

Status copy_file(std::string_view from, std::string_view to) {
    std::string source, target;
    if (Status rc = resolve_path(from, source); rc != Status::kOk) return rc;
    Fd in{open(source.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) return error_from_errno(errno);
    struct stat src {};
    if (fstat(in.fd, &src) != 0) return error_from_errno(errno);
    if (!S_ISREG(src.st_mode)) return Status::kAccessDenied;
    if (Status rc = target_path(source, to, target); rc != Status::kOk) return rc;

    // Truncating the source itself would destroy it.
    struct stat dst {};
    if (stat(target.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
        return Status::kAccessDenied;

    int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) return error_from_errno(errno);
    Status rc = copy_data(in.fd, out);
    const timespec times[2] = {src.st_atim, src.st_mtim};
    if (rc == Status::kOk && futimens(out, times) != 0) rc = error_from_errno(errno);
    // The user may take the disk out as soon as the copy is reported done.
    if (rc == Status::kOk && fsync(out) != 0) rc = error_from_errno(errno);
    if (close(out) != 0 && errno != EINTR && rc == Status::kOk) rc = error_from_errno(errno);
    if (rc != Status::kOk) unlink(target.c_str());
    return rc;
}

}  // namespace os
