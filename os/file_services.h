#pragma once
// DOS file services over the host file system: DOS paths (drive letter, "\"
// separators, case-insensitive names) resolved onto host paths, and host errors
// reported as DOS error numbers (base::Status). Every file the program opens goes through here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"

namespace os {

// The opening mode the program passes for its data files: read/write, no sharing.
constexpr int kModeExclusiveReadWrite = 18;

// The DOS version the program sees, major * 100 + minor: 3.30 and later
// commit a file with one call, which is fsync here.
constexpr int kDosVersion = 330;

// Maps an errno value onto the DOS error number.
[[nodiscard]] base::Status error_from_errno(int err);

// Turns a DOS path (absolute "C:\JOBS\X.KTB", relative, or a bare name, which
// lies in the current directory) into a host path. Each existing component is
// matched case-insensitively, an exact match first; a missing one keeps the
// spelling given. The name ends at a zero byte, as on DOS. Returns Status::kOk or a
// DOS error: Status::kEmptyName, Status::kInvalidDrive for a letter with no drive, Status::kNotReady
// for a drive whose directory is missing, Status::kPathNotFound when a directory on
// the way is missing (host_path is still set).
[[nodiscard]] base::Status resolve_path(std::string_view dos_path, std::string& host_path);

// Whether a DOS name leads to a regular file (in any case).
[[nodiscard]] bool file_exists(std::string_view dos_name);

// Create-new: 80 when the file exists, else creates it empty; 0 or a DOS error.
[[nodiscard]] base::Status create_new(std::string_view name);

// Opens a file. Mode 18 opens read/write with an exclusive lock: a second
// opener that locks too (any process, this one included) gets Status::kAccessDenied;
// plain readers such as the in-process copy are not kept out. Mode 0 read only, 1 write only, 2 read/write;
// sharing modes (16 to 48 added) other than "deny none" (64) lock as 18
// does; the no-inherit bit (128) is allowed; any other mode is
// Status::kInvalidAccess. On success fd and size are set. Descriptors
// are not passed on to outside programs.
[[nodiscard]] base::Status open_file(std::string_view name, int mode, int& fd, std::uint64_t& size);

// Positional transfers (pread/pwrite, retried on EINTR); a short transfer is
// Status::kShortTransfer.
[[nodiscard]] base::Status read_at(int fd, std::uint64_t pos, void* buf, std::size_t n);
[[nodiscard]] base::Status write_at(int fd, std::uint64_t pos, const void* buf, std::size_t n);

[[nodiscard]] base::Status commit(int fd);  // fsync
// Cuts the file to size bytes (ftruncate); bytes past size are gone.
[[nodiscard]] base::Status cut_file(int fd, std::uint64_t size);
[[nodiscard]] base::Status close_file(int fd);  // descriptors 0 to 2 are refused with Status::kInvalidHandle

[[nodiscard]] base::Status delete_file(std::string_view name);
// Never replaces an existing target (Status::kAccessDenied, as DOS).
[[nodiscard]] base::Status rename_file(std::string_view from, std::string_view to);
// Renames from over to in one step: to is the old file or the new one at
// every moment, never missing.
[[nodiscard]] base::Status replace_file(std::string_view from, std::string_view to);
// A second name for an existing file (a hard link); an existing target is
// Status::kDosFileExists.
[[nodiscard]] base::Status link_file(std::string_view existing, std::string_view new_name);
// Commits the directory that holds name (its entries: new, renamed and
// removed files) to disk.
[[nodiscard]] base::Status commit_directory_of(std::string_view name);

// Every change of a file goes past one hook first (a write, a create, a
// delete, a rename or link, a commit): a status other than kOk fails the
// change with it. Tests use it to end a process at the n-th write or to
// make a chosen write fail; nullptr (the default) lets every change pass.
using ChangeHook = base::Status (*)();
void set_change_hook(ChangeHook hook);
[[nodiscard]] base::Status pass_change_hook();

// A file-size limit (RLIMIT_FSIZE) makes a write fail as a full disk does
// instead of ending the process with SIGXFSZ.
void ignore_file_size_signal();

}  // namespace os
