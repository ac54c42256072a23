#pragma once
// File / Restore data (RESTORES): data files brought back from a back-up on
// a floppy drive, copied back one by one or unpacked from tagged archives.
#include <cstdint>

#include "maint/transfer_options.h"

namespace maint {

// Shows the "Restore ... from back-up copy" window, lets the user choose the
// floppy drive and tag the files (archives of the method, or the data files
// copied by the plain copy), then restores them into the current directory.
// Every file arrives in a scratch directory first; once all have arrived
// whole they replace the data files of the same names in any case, all or
// none (restore_set.h). Run with the job files closed. A stored method
// outside 1-4 is the plain copy, set to 1.
TransferResult restore_backup(std::int16_t& stored_method, const TransferOptions& options = {});

// The menu command: closes the job files, restores "*.ktb" by the configured
// method, finishes or undoes a set it could not put in place (or stops the
// program), loads the configuration again (Config.KTB may have been
// restored) and opens the files as start-up does, rebuilding an index that
// is missing.
void run_restore_data();

}  // namespace maint
