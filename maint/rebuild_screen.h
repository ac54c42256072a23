#pragma once
// Rebuild indices on the screen: the step messages and the progress box
// ("Packing", "Indexing") around the rebuild of data/rebuild.h, the box of
// damaged records left out, and the File menu command.
#include <vector>

#include "data/rebuild.h"
#include "shell/dispatch.h"

namespace maint {

// Rebuilds the closed job files with the step messages and the progress
// box, then tells what went wrong, if anything, and names damaged records
// left out. True when the files may be opened and used: the rebuild
// succeeded, or it stopped before anything was replaced.
bool rebuild_on_screen(data::RebuildMode mode);

// File / Rebuild indices: closes the six files, rebuilds them and opens
// them again. A rebuild that stops once the indexes were begun leaves them
// unusable: after its message the program ends on the error screen (the
// next start rebuilds).
void run_rebuild_indices();

}  // namespace maint
