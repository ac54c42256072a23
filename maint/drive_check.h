#pragma once
// The drive check of the back-up and the restore (DRVSPACE and its prompt):
// the target drive's total and free bytes, asked for again while the drive
// is not ready.
#include <cstdint>
#include <string>

namespace maint {

struct DiskFigures {
    std::uint64_t total = 0;
    std::uint64_t free = 0;
};

enum class NotReadyPrompt {
    kBackup,   // "Drive A: not ready": Yes checks again, No gives up
    kRestore,  // "Floppy disk not ready": Continue checks again, Stop gives up
};

// True with the drive's figures once it is ready; false when the user gave
// up. An unmapped letter, a mapped directory that is missing and a disk that
// cannot be asked are all not ready.
bool wait_for_drive(const std::string& drive, NotReadyPrompt prompt, DiskFigures& figures);

}  // namespace maint
