/*
 * Asks the system whether a host path may be written or read, and puts a refusal into words.
 * check_write sorts the failure by errno and then by owner, write_denial makes the sentence from
 * that result, and read_error tries a real open.
 */
#include "os/access_checks.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace os {

namespace {

std::string user_name(uid_t uid) {
    std::vector<char> buf(4096);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry, or with one too long for the buffer, is shown by number.
    if (getpwuid_r(uid, &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr)
        return found->pw_name;
    return std::to_string(uid);
}

}  // namespace

WriteCheck check_write(const std::string& host_path) {
    struct stat st {};
    if (stat(host_path.c_str(), &st) != 0)
        return {.access = WriteAccess::kFailed, .detail = std::strerror(errno)};
    // The effective user decides, as it does for the opening itself.
    const int mode = S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK;
    // Making or removing a name in a directory takes search permission as well as write
    // permission, hence both bits there.
    if (faccessat(AT_FDCWD, host_path.c_str(), mode, AT_EACCESS) == 0) return {};
    // Kept at once, since later calls may change errno.
    const int err = errno;
    if (err == EROFS) return {.access = WriteAccess::kReadOnlyFileSystem, .detail = ""};
    if (err != EACCES && err != EPERM) return {.access = WriteAccess::kFailed, .detail = std::strerror(err)};
    // Only a refusal by permissions gets this far, so the owner tells whether this user could
    // change them.
    if (st.st_uid != geteuid()) return {.access = WriteAccess::kOtherOwner, .detail = user_name(st.st_uid)};
    return {.access = WriteAccess::kReadOnly, .detail = ""};
}

std::string write_denial(const WriteCheck& check, std::string_view subject) {
    const std::string it(subject);
    switch (check.access) {
        case WriteAccess::kAllowed:
            return "";
        case WriteAccess::kReadOnlyFileSystem:
            return it + " is on a read-only file system";
        case WriteAccess::kReadOnly:
            return it + " is read-only";
        case WriteAccess::kOtherOwner:
            return it + " belongs to the user " + check.detail;
        case WriteAccess::kFailed:
            return check.detail;
    }
    return "";
}

std::string read_error(const std::string& host_path) {
    const int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    close(fd);
    return "";
}

}  // namespace os
