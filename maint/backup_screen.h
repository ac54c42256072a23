#pragma once
// File / Back-up data (BACKUP): the data files copied to a drive and
// directory the user chooses, file by file or as one archive.
#include <cstdint>

#include "maint/transfer_options.h"

namespace maint {

// Shows the "File Back-up" window with the files, their size, the target
// disk's figures and the disks needed, then backs the files up by the method
// (a stored value outside 2-4 is the plain copy and is set to 1).
TransferResult back_up(std::int16_t& stored_method, const TransferOptions& options = {});

// The menu command: the data files "*.ktb" by the configured method.
void run_back_up_data();

}  // namespace maint
