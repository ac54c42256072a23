/*
 * Keeps the one table that ties drive letters to host directories and answers in both directions:
 * drive_root goes from a letter to its directory, drive_of from a host path back to a letter. The
 * table is built on first use and handed out by reference, so a changed mapping holds from the
 * next call on. disk_space resolves the letter first and then asks the installed source for the
 * figures.
 */
#include "os/drives.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <filesystem>
#include <initializer_list>

#include "os/file_services.h"
#include "os/host_paths.h"
#include "os/name_match.h"
#include "os/user_dirs.h"

namespace os {

using base::Status;
namespace {

Status statvfs_space(const std::string& host_dir, std::uint64_t& total, std::uint64_t& free) {
    struct statvfs fs {};
    if (statvfs(host_dir.c_str(), &fs) != 0) return error_from_errno(errno);
    // Block counts are in units of f_frsize; widening before the multiplication keeps large disks
    // from overflowing a narrower field.
    total = static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
    // f_bavail leaves out the blocks reserved for the superuser, which f_bfree would include.
    free = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    return Status::kOk;
}

DiskSpaceSource g_disk_space_source = statvfs_space;

DriveTable make_default_table() {
    DriveTable table;
    table.drives['C' - 'A'] = Drive{std::string(1, '/'), false};
    // Without a user data directory this is an empty host_dir, and so there is no drive A:.
    table.drives['A' - 'A'] = Drive{default_floppy_dir(), true};
    return table;
}

// Host directory without a trailing slash, except the root itself.
std::string_view trimmed(std::string_view dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
    return dir;
}

}  // namespace

DriveTable& drive_table() {
    static DriveTable table = make_default_table();
    return table;
}

// Assigns into the existing table, so references from drive_table() stay valid.
void reset_drive_table() { drive_table() = make_default_table(); }

std::string default_floppy_dir() {
    std::string data = user_data_dir();
    if (data.empty()) return {};
    return (std::filesystem::path(data) / "ledgerwick" / "A").string();
}

Status drive_root(char letter, std::string& host_dir) {
    char up = fold_case(letter);
    if (up < 'A' || up > 'Z') return Status::kInvalidDrive;
    const Drive& drive = drive_table().drives[up - 'A'];
    if (drive.host_dir.empty()) return Status::kInvalidDrive;
    if (!is_directory(drive.host_dir)) {
        // Only a drive marked create_on_use gets its directory made; for others a missing one is
        // reported.
        if (!drive.create_on_use) return Status::kNotReady;
        std::error_code ec;
        std::filesystem::create_directories(drive.host_dir, ec);
        if (ec || !is_directory(drive.host_dir)) return Status::kNotReady;
    }
    host_dir = std::string(trimmed(drive.host_dir));
    return Status::kOk;
}

char drive_of(std::string_view host_path, std::string& below) {
    char best = 'C';
    std::size_t best_len = 0;
    // Until a deeper drive matches, the path belongs to C: less its leading slash. The test for
    // empty matters because substr(1) of an empty view throws.
    below = std::string(host_path.substr(host_path.empty() ? 0 : 1));
    for (int i = 0; i < 26; ++i) {
        const std::string& mapped = drive_table().drives[i].host_dir;
        if (mapped.empty()) continue;
        // The current directory comes without symbolic links; so must the drive's.
        std::error_code ec;
        // weakly_canonical also accepts a folder not made yet, such as the default floppy's; on an
        // error the mapping is compared as written.
        std::string real = std::filesystem::weakly_canonical(mapped, ec).string();
        std::string_view dir = trimmed(ec ? mapped : real);
        // The root would match every path, and C: already stands for it. Only a longer match wins,
        // so of two letters on one directory the first is kept.
        if (dir == "/" || dir.size() <= best_len) continue;
        if (host_path.substr(0, dir.size()) != dir) continue;
        // "/mnt/a" must not claim "/mnt/ab".
        if (host_path.size() > dir.size() && host_path[dir.size()] != '/') continue;
        best = static_cast<char>('A' + i);
        best_len = dir.size();
        // "/mnt/a/JOBS" under "/mnt/a" is cut at 7, giving "JOBS". At the drive's root that
        // position lies past the end, so min brings it back and below is "".
        below = std::string(host_path.substr(std::min(host_path.size(), dir.size() + 1)));
    }
    return best;
}

std::vector<char> floppy_letters() {
    std::vector<char> letters;
    for (char letter : {'A', 'B'})
        if (!drive_table().drives[static_cast<std::size_t>(letter - 'A')].host_dir.empty())
            letters.push_back(letter);
    return letters;
}

int floppy_drive_count() { return static_cast<int>(floppy_letters().size()); }

Status disk_space(char letter, std::uint64_t& total, std::uint64_t& free) {
    std::string root;
    // This can create the default floppy folder, even when only its space is asked for.
    if (Status rc = drive_root(letter, root); rc != Status::kOk) return rc;
    return g_disk_space_source(root, total, free);
}

void set_disk_space_source(DiskSpaceSource source) { g_disk_space_source = source ? source : statvfs_space; }

}  // namespace os
