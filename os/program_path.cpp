/*
 * Works out where the running program is and gives its path in DOS form. The path set by
 * set_program_path goes before /proc/self/exe, and the companion file lookup turns it into the
 * directory used here.
 */
#include "os/program_path.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "os/companion_files.h"

namespace os {

namespace {

// Empty means no override, so setting an empty path brings back /proc/self/exe.
std::string g_override;

std::string host_program_path() {
    if (!g_override.empty()) return g_override;
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

}  // namespace

void set_program_path(std::string host_path) { g_override = std::move(host_path); }

void program_dos_path(std::string& path, std::int16_t& length) {
    const std::string program = host_program_path();
    path.clear();
    if (!program.empty()) {
        // Named in the directory of the companion files, which is the one
        // the screens show and search.
        const std::string host = program_dir_host() + std::filesystem::path(program).filename().string();
        // "/opt/app/tool" becomes "C:\OPT\APP\TOOL".
        path = "C:";
        for (char c : host)
            path += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Capped at the largest int16_t; path itself keeps its full text.
    length = static_cast<std::int16_t>(path.size() > 32767 ? 32767 : path.size());
}

std::string program_dir_host() { return os::find_companion_dir(host_program_path()); }

std::vector<std::string> companion_dirs_searched() { return os::companion_dirs(host_program_path()); }

}  // namespace os
