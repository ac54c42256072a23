#include <gtest/gtest.h>

#include <cerrno>

#include "os/file_services.h"

namespace dos = platform::dos;

TEST(ErrorFromErrno, MapsHostErrorsOntoDosNumbers) {
    struct Case {
        int err;
        int dos;
    };
    const Case cases[] = {
        {0, dos::kOk},
        {ENOENT, dos::kFileNotFound},
        {ENOTDIR, dos::kPathNotFound},
        {EMFILE, dos::kTooManyFiles},
        {EACCES, dos::kAccessDenied},
        {EPERM, dos::kAccessDenied},
        {EWOULDBLOCK, dos::kAccessDenied},
        {EBADF, dos::kInvalidHandle},
        {EROFS, dos::kWriteProtected},
        {ENOSPC, dos::kShortTransfer},
        {EIO, dos::kNotReady},
        {EEXIST, dos::kFileExists},
        {EPROTO, dos::kGeneralFailure},  // never mistaken for success
    };
    for (const Case& c : cases) EXPECT_EQ(dos::error_from_errno(c.err), c.dos) << "errno " << c.err;
}
