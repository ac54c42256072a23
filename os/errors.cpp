/*
 * Maps the errno of a failed host call onto a DOS status in one switch, grouping host errors that
 * DOS does not tell apart.
 */
#include <cerrno>

#include "os/file_services.h"

namespace os {

using base::Status;

Status error_from_errno(int err) {
    switch (err) {
        case 0:
            return Status::kOk;
        case ENOENT:
            // Callers that look for a directory turn ENOENT into kPathNotFound themselves.
            return Status::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return Status::kPathNotFound;
        case EMFILE:
        case ENFILE:
            return Status::kTooManyFiles;
        case EACCES:
        case EPERM:
        // What flock gives with LOCK_NB when another opener holds the lock.
        case EWOULDBLOCK:
        case EISDIR:  // DOS refuses to open or delete a directory as a file
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY:
            return Status::kAccessDenied;
        case EBADF:
            return Status::kInvalidHandle;
        case EROFS:
            return Status::kWriteProtected;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // a file-size limit: a full disk to the program
            return Status::kShortTransfer;
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return Status::kNotReady;
        case EEXIST:
            // make_directory and rename_file catch EEXIST first and answer kAccessDenied;
            // link_file and create_new let it come here.
            return Status::kDosFileExists;
        default:
            return Status::kGeneralFailure;
    }
}

}  // namespace os
