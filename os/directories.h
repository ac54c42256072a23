#pragma once
// The current directory as DOS sees it, and making and entering directories.
#include <string>
#include <string_view>

#include "base/status.h"

namespace os {

// "C:\HOME\ANN\JOBS" for /home/ann/jobs; "A:\" at the root of drive A:.
// Letters are shown in capitals, as DOS does; a long or non-8.3 name is kept
// whole. Status::kOk, or Status::kPathNotFound when the current directory is gone.
[[nodiscard]] base::Status current_directory(std::string& dos_path);

// The DOS path of a host directory given without symbolic links ("C:\usr\bin"
// for /usr/bin), its names spelt as the host spells them.
std::string dos_directory_of(const std::string& host_dir);

[[nodiscard]] base::Status change_directory(std::string_view name);
// Status::kAccessDenied when the name exists already, as on DOS.
[[nodiscard]] base::Status make_directory(std::string_view name);

// Whether a directory exists (a DOS find for directories): Status::kOk, or
// Status::kPathNotFound, Status::kInvalidDrive, Status::kNotReady, ...
[[nodiscard]] base::Status find_directory(std::string_view name);

// Makes every missing level of a directory path, from the top down. On a
// failure, failed_at is the level that could not be made.
[[nodiscard]] base::Status make_directory_levels(std::string_view name, std::string& failed_at);

}  // namespace os
