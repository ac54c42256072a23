#include "os/program_path.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace os {

namespace {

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
    std::string host = host_program_path();
    path.clear();
    if (!host.empty()) {
        path = "C:";
        for (char c : host)
            path += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    length = static_cast<std::int16_t>(path.size() > 32767 ? 32767 : path.size());
}

std::string program_dir_host() {
    std::string host = host_program_path();
    auto slash = host.rfind('/');
    return slash == std::string::npos ? std::string("./") : host.substr(0, slash + 1);
}

}  // namespace os
