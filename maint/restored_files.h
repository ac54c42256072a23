#pragma once
// Putting restored files in place. A restore first unpacks or copies into a
// scratch directory, so a file that arrives broken or half written never
// takes the place of a good one.
#include <string>
#include <vector>

#include "base/status.h"
#include "os/scratch_dir.h"

namespace maint {

// Makes the file name of the scratch directory durable, then renames it over
// the file of the same name in any case in the current directory (in one
// step: the old file or the new one is there at every moment), so no second
// file differing only in case is left.
[[nodiscard]] base::Status place_restored_file(const os::ScratchDir& scratch, const std::string& name);

// The regular files the scratch directory holds, as it spells them.
std::vector<std::string> scratch_files(const os::ScratchDir& scratch);

}  // namespace maint
