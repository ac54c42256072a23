#include <cerrno>

#include "os/file_services.h"

namespace platform::dos {

int error_from_errno(int err) {
    switch (err) {
        case 0: return kOk;
        case ENOENT: return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyFiles;
        case EACCES:
        case EPERM:
        case EWOULDBLOCK:
        case EISDIR:    // DOS refuses to open or delete a directory as a file
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY: return kAccessDenied;
        case EBADF: return kInvalidHandle;
        case EROFS: return kWriteProtected;
        case ENOSPC:
        case EDQUOT: return kShortTransfer;
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return kNotReady;
        case EEXIST: return kFileExists;
        default: return kGeneralFailure;
    }
}

}  // namespace platform::dos
