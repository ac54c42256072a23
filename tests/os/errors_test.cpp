/*
 * Feeds a table of host errno values to error_from_errno and checks the DOS status that comes
 * back. Several errors may share a status: ENOSPC and EFBIG both give kShortTransfer.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "os/file_services.h"

using base::Status;

TEST(ErrorFromErrno, MapsHostErrorsOntoDosNumbers) {
    struct Case {
        int err;
        Status dos;
    };
    const Case cases[] = {
        {0, Status::kOk},
        {ENOENT, Status::kFileNotFound},
        {ENOTDIR, Status::kPathNotFound},
        {EMFILE, Status::kTooManyFiles},
        {EACCES, Status::kAccessDenied},
        {EPERM, Status::kAccessDenied},
        {EWOULDBLOCK, Status::kAccessDenied},
        {EBADF, Status::kInvalidHandle},
        {EROFS, Status::kWriteProtected},
        {ENOSPC, Status::kShortTransfer},
        {EFBIG, Status::kShortTransfer},
        {EIO, Status::kNotReady},
        {EEXIST, Status::kDosFileExists},
        {EPROTO, Status::kGeneralFailure},  // never mistaken for success
    };
    // The errno goes into the message because every row is checked on this one line.
    for (const Case& c : cases) EXPECT_EQ(os::error_from_errno(c.err), c.dos) << "errno " << c.err;
}
