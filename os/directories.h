#pragma once
// The current directory as DOS sees it, and making and entering directories.
#include <string>
#include <string_view>

namespace platform::dos {

// "C:\HOME\ANN\JOBS" for /home/ann/jobs; "A:\" at the root of drive A:.
// Letters are shown in capitals, as DOS does; a long or non-8.3 name is kept
// whole. kOk, or kPathNotFound when the current directory is gone.
int current_directory(std::string& dos_path);

int change_directory(std::string_view name);
// kAccessDenied when the name exists already, as on DOS.
int make_directory(std::string_view name);

}  // namespace platform::dos
