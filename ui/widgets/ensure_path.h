#pragma once
// Checking that a directory exists, and making it on request (ISPATH).
#include <cstdint>
#include <string>

namespace widgets {

enum class MissingDirectory {
    kReport,         // a missing directory is only reported
    kOfferToCreate,  // the user is asked whether to make it
};

struct PathCheck {
    MissingDirectory missing = MissingDirectory::kReport;
    std::int16_t mouse = 0;  // the mouse flag of the boxes
};

// Checks a DOS directory path by the DOS rules (a trailing "\" is added when
// missing; an empty path is refused) and looks the directory up. A bad path, a bad or unready drive
// and a missing directory are reported in message boxes; with
// kOfferToCreate the user may have every missing level made. True when the
// directory exists (or was made); path then holds it in full: drive and
// directory, ending in "\".
bool ensure_path(std::string& path, const PathCheck& check);

}  // namespace widgets
