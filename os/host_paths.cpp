/*
 * Answers questions about host paths with stat and getcwd, and joins a directory and a name as
 * plain text.
 */
#include "os/host_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace os {

bool is_directory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string current_host_dir() {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        // ERANGE means the path did not fit, so the buffer doubles (4096, 8192 and so on); another
        // error gives the empty string.
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::string join_host(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace os
