#pragma once
// Whether this process may read or write a file, or make files in a
// directory, and why not: reasons a user can act on, told apart before
// anything is written (DOS had only "access denied" for all of them).
#include <string>
#include <string_view>

namespace os {

enum class WriteAccess {
    kAllowed,
    kReadOnlyFileSystem,
    kReadOnly,    // the owner is this user, the permissions allow no writing
    kOtherOwner,  // another user owns it and this one may not write
    kFailed,      // the path cannot be looked at (missing, no search permission)
};

struct WriteCheck {
    WriteAccess access = WriteAccess::kAllowed;
    // kOtherOwner: the owner's user name, or number; kFailed: the system's
    // words.
    std::string detail;
};

// For a directory, writing means making and removing files in it.
WriteCheck check_write(const std::string& host_path);

// The reason for the user, "it is on a read-only file system" and the like
// with "it" the subject given; empty when writing is allowed.
std::string write_denial(const WriteCheck& check, std::string_view subject = "it");

// The system's words for why the file cannot be opened for reading; empty
// when it can.
std::string read_error(const std::string& host_path);

}  // namespace os
