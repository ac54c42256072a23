#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "os/drives.h"
#include "os/file_services.h"
#include "os/host_paths.h"
#include "os/name_match.h"

namespace os {

using base::Status;
namespace {

// The entry of dir that matches name: the exact spelling when it exists,
// else the first (in byte order, so the choice is stable) that differs only
// in case. Empty when there is none.
std::string find_entry(const std::string& dir, std::string_view name) {
    std::string exact = join_host(dir, name);
    struct stat st {};
    if (lstat(exact.c_str(), &st) == 0) return std::string(name);
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
    if (!d) return {};
    std::string best;
    while (dirent* e = readdir(d.get())) {
        std::string_view entry = e->d_name;
        if (same_name(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    return best;
}

bool is_host_separator(char c) { return c == '/'; }

// The non-empty parts of a path between separators.
template <typename Part>
void split(std::string_view path, bool (*separator)(char), std::vector<Part>& parts) {
    for (std::size_t pos = 0; pos <= path.size();) {
        std::size_t end = pos;
        while (end < path.size() && !separator(path[end])) ++end;
        if (end > pos) parts.emplace_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
}

}  // namespace

Status resolve_path(std::string_view dos_path, std::string& host_path) {
    // A DOS name ends at its zero byte.
    std::string_view name = dos_path.substr(0, dos_path.find('\0'));
    if (name.empty()) return Status::kEmptyName;

    std::string cwd = current_host_dir();
    std::string cwd_below;
    char current_drive = drive_of(cwd, cwd_below);
    char letter = current_drive;
    if (name.size() >= 2 && name[1] == ':') {
        letter = fold_case(name[0]);
        name.remove_prefix(2);
    }
    std::string root;
    if (Status rc = drive_root(letter, root); rc != Status::kOk) return rc;

    // The path is built as the drive's root plus components, so ".." never
    // climbs above the root of its drive.
    std::vector<std::string> parts;
    bool from_root = !name.empty() && is_separator(name.front());
    if (!from_root && letter == current_drive) {
        if (cwd.empty()) return Status::kPathNotFound;  // the current directory is gone
        split(cwd_below, is_host_separator, parts);
    }
    std::vector<std::string_view> given;
    split(name, is_separator, given);

    std::string dir = root;
    for (const std::string& p : parts) dir = join_host(dir, p);
    bool missing = false;  // once a directory is missing, later names keep their spelling
    bool path_ok = true;
    for (std::size_t i = 0; i < given.size(); ++i) {
        std::string_view comp = given[i];
        if (comp == ".") continue;
        if (comp == "..") {
            if (!parts.empty()) parts.pop_back();
            dir = root;
            for (const std::string& p : parts) dir = join_host(dir, p);
            missing = !is_directory(dir);
            continue;
        }
        std::string entry = missing ? std::string() : find_entry(dir, comp);
        if (entry.empty()) {
            missing = true;
            entry = std::string(comp);
        }
        parts.push_back(entry);
        dir = join_host(dir, entry);
        if (i + 1 < given.size() && (missing || !is_directory(dir))) path_ok = false;
    }
    host_path = dir;
    return path_ok ? Status::kOk : Status::kPathNotFound;
}

bool file_exists(std::string_view dos_name) {
    std::string host;
    return resolve_path(dos_name, host) == Status::kOk && is_regular_file(host);
}

}  // namespace os
