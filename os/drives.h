#pragma once
// The drive table: which host directory stands for each DOS drive letter.
// C: is the host root. A: and B: are the floppy drives, mapped from the
// settings; by default A: is the folder A under the user's data directory,
// made when it is first used.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace os {

struct Drive {
    std::string host_dir;        // empty: no such drive
    bool create_on_use = false;  // the default floppy folder is made when first needed
};

struct DriveTable {
    std::array<Drive, 26> drives;  // A: is index 0
};

DriveTable& drive_table();
void reset_drive_table();

// $XDG_DATA_HOME/ledgerwick/A (default ~/.local/share/ledgerwick/A); empty
// when the user has no home directory.
std::string default_floppy_dir();

// The host directory of a drive: Status::kInvalidDrive when the letter is not
// mapped, Status::kNotReady when its directory is missing (an unmounted stick).
[[nodiscard]] base::Status drive_root(char letter, std::string& host_dir);

// The drive whose directory holds a host path given without symbolic links,
// as the current directory is (the deepest mapped one), and the path below
// that directory ("" at the drive's root).
char drive_of(std::string_view host_path, std::string& below);

// The floppy letters (A:, B:) that are mapped, in order, and how many.
std::vector<char> floppy_letters();
int floppy_drive_count();

// Total and free bytes of a drive (free: what the user may still write).
// Status::kOk, or the error of drive_root.
[[nodiscard]] base::Status disk_space(char letter, std::uint64_t& total, std::uint64_t& free);

// Where disk_space reads the figures of a drive's host directory: statvfs,
// unless a source is installed (tests that need exact figures); nullptr puts
// statvfs back.
using DiskSpaceSource = base::Status (*)(const std::string& host_dir, std::uint64_t& total,
                                         std::uint64_t& free);
void set_disk_space_source(DiskSpaceSource source);

}  // namespace os
