/*
 * Finds the directory of the companion files by looking for FKEY.LST, first beside the program,
 * then in the installed place. When neither holds it the first is returned, so a result does not
 * prove that the files are there.
 */
#include "os/companion_files.h"

#include <filesystem>
#include <system_error>

#include "os/name_match.h"

namespace os {

namespace {

namespace fs = std::filesystem;

// The build names the installed directory relative to the installed program.
constexpr const char* kInstalledDir = LW_INSTALLED_COMPANION_DIR;

std::string with_slash(const fs::path& dir) {
    std::string s = dir.lexically_normal().string();
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

bool holds_fkey_list(const std::string& dir) {
    std::error_code ec;
    // The error codes keep the iteration from throwing; a directory that cannot be read counts as
    // not holding the list.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (same_name(it->path().filename().string(), "FKEY.LST") && it->is_regular_file(type_ec)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> companion_dirs(const std::string& program_file) {
    fs::path beside = fs::path(program_file).parent_path();
    // A bare program name has no parent path, and with_slash would turn an empty one into "/", the
    // root.
    if (beside.empty()) beside = ".";
    return {with_slash(beside), with_slash(beside / kInstalledDir)};
}

std::string find_companion_dir(const std::string& program_file) {
    const std::vector<std::string> dirs = companion_dirs(program_file);
    for (const std::string& dir : dirs) {
        if (holds_fkey_list(dir)) return dir;
    }
    return dirs.front();
}

}  // namespace os
