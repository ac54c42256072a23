/*
 * Walks the host's PATH from left to right, turns each entry into a DOS directory ending in a
 * backslash, and returns the first one in which the name resolves to a regular file. An entry that
 * cannot be resolved or is no directory is skipped.
 */
#include "os/search_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "os/directories.h"
#include "os/file_services.h"
#include "os/host_paths.h"

namespace os {

namespace {

// The DOS directory of one PATH entry, or "" when it names no directory.
std::string dos_entry(std::string_view entry) {
    std::error_code ec;
    const std::filesystem::path host = std::filesystem::canonical(
        entry.empty() ? std::filesystem::path(".") : std::filesystem::path(entry), ec);
    if (ec || !is_directory(host.string())) return {};
    std::string dir = dos_directory_of(host.string());
    if (dir.back() != '\\') dir += '\\';
    return dir;
}

bool holds_file(const std::string& dos_dir, std::string_view name) {
    std::string host;
    return resolve_path(dos_dir + std::string(name), host) == base::Status::kOk && is_regular_file(host);
}

}  // namespace

std::string search_path(std::string_view name) {
    if (name.empty()) return {};
    const char* path = std::getenv("PATH");
    const std::string_view entries = path ? path : "";
    // Using <= lets an empty PATH be tried once, and also the empty entry after a trailing colon:
    // with "/bin:" start becomes 5, equal to the size.
    for (std::size_t start = 0; start <= entries.size();) {
        std::size_t end = entries.find(':', start);
        if (end == std::string_view::npos) end = entries.size();
        const std::string dir = dos_entry(entries.substr(start, end - start));
        if (!dir.empty() && holds_file(dir, name)) return dir;
        start = end + 1;
    }
    return {};
}

}  // namespace os
