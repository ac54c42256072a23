#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "os/file_services.h"

namespace os {

using base::Status;
namespace {

Status last_error() { return error_from_errno(errno); }

// The DOS opening mode: access in the low bits (0 read, 1 write, 2 both),
// sharing above them, and the no-inherit bit, which every descriptor here
// has anyway. Sharing modes 1 to 3 deny others some access: here
// they take an exclusive lock, the only kind every host file system keeps.
struct OpenMode {
    int flags = 0;
    bool exclusive = false;
};

bool decode_mode(int mode, OpenMode& out) {
    int access = mode & 0x07;
    int sharing = (mode >> 4) & 0x07;
    if ((mode & ~0xF7) != 0 || access > 2 || sharing > 4) return false;
    static constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
    out.flags = kAccess[access] | O_CLOEXEC;
    out.exclusive = sharing >= 1 && sharing <= 3;
    return true;
}

// pread or pwrite until all n bytes moved; a transfer of nothing (end of
// file) is a short transfer.
template <typename Call, typename Byte>
Status transfer_all(Call call, int fd, std::uint64_t pos, Byte* p, std::size_t n) {
    while (n > 0) {
        ssize_t moved = call(fd, p, n, static_cast<off_t>(pos));
        if (moved < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        if (moved == 0) return Status::kShortTransfer;
        p += moved;
        pos += static_cast<std::uint64_t>(moved);
        n -= static_cast<std::size_t>(moved);
    }
    return Status::kOk;
}

}  // namespace

Status create_new(std::string_view name) {
    if (Status rc = pass_change_hook(); rc != Status::kOk) return rc;
    std::string path;
    if (Status rc = resolve_path(name, path); rc != Status::kOk) return rc;
    // O_EXCL makes "exists?" and "create" one step, so no other program can
    // slip a file in between.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return last_error();
    if (close(fd) != 0 && errno != EINTR) return last_error();
    return Status::kOk;
}

Status open_file(std::string_view name, int mode, int& fd, std::uint64_t& size) {
    OpenMode how;
    if (!decode_mode(mode, how)) return Status::kInvalidAccess;
    std::string path;
    if (Status rc = resolve_path(name, path); rc != Status::kOk) return rc;
    // Reads leave the access time alone where the file is ours (the kernel
    // refuses O_NOATIME on another's file): it saves the time check of every
    // read.
    int f = open(path.c_str(), how.flags | O_NOATIME);
    if (f < 0 && errno == EPERM) f = open(path.c_str(), how.flags);
    if (f < 0) return last_error();
    struct stat st {};
    Status rc = Status::kOk;
    if (fstat(f, &st) != 0) {
        rc = last_error();
    } else if (S_ISDIR(st.st_mode)) {
        rc = Status::kAccessDenied;
    } else if (how.exclusive) {
        while (flock(f, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            rc = last_error();
            break;
        }
    }
    if (rc != Status::kOk) {
        close(f);
        return rc;
    }
    fd = f;
    size = static_cast<std::uint64_t>(st.st_size);
    return Status::kOk;
}

Status read_at(int fd, std::uint64_t pos, void* buf, std::size_t n) {
    return transfer_all(::pread, fd, pos, static_cast<char*>(buf), n);
}

Status write_at(int fd, std::uint64_t pos, const void* buf, std::size_t n) {
    if (Status rc = pass_change_hook(); rc != Status::kOk) return rc;
    return transfer_all(::pwrite, fd, pos, static_cast<const char*>(buf), n);
}

Status commit(int fd) {
    if (Status rc = pass_change_hook(); rc != Status::kOk) return rc;
    return fsync(fd) == 0 ? Status::kOk : last_error();
}

Status cut_file(int fd, std::uint64_t size) {
    if (Status rc = pass_change_hook(); rc != Status::kOk) return rc;
    return ftruncate(fd, static_cast<off_t>(size)) == 0 ? Status::kOk : last_error();
}

Status close_file(int fd) {
    if (fd <= 2) return Status::kInvalidHandle;
    // After EINTR the descriptor is gone on Linux: the close has happened.
    if (close(fd) != 0 && errno != EINTR) return last_error();
    return Status::kOk;
}

}  // namespace os
