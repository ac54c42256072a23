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

[[nodiscard]] base::Status change_directory(std::string_view name);
// Status::kAccessDenied when the name exists already, as on DOS.
[[nodiscard]] base::Status make_directory(std::string_view name);

}  // namespace os
