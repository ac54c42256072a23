#pragma once
// Asking for a directory (GETPATH).
#include <cstdint>
#include <string>

#include "ui/widgets/ensure_path.h"

namespace widgets {

struct PathQuestion {
    std::string prompt{};  // shown in a box under the dialog while it runs; "" none
    MissingDirectory missing = MissingDirectory::kOfferToCreate;
    std::int16_t mouse = 0;  // the mouse flag: 0 keyboard only
};

struct DrivePath {
    std::string drive;      // "A:"
    std::string directory;  // "\DATA\"
};

// The dialog "Enter DOS Path Name": the field starts with drive and
// directory; F7, Enter or Ok accepts, Esc or Cancel cancels. What is typed
// is checked as ensure_path checks it (a missing directory reported, or
// made on Yes) and edited again until it passes. True when accepted, with
// path set to the parts of the path entered; false when cancelled, path left
// as it was.
bool ask_path(const PathQuestion& question, DrivePath& path);

}  // namespace widgets
