/*
 * Finds the home directory and builds the data and config directories from it. An absolute value
 * in the environment wins; otherwise a fixed path is appended to the home directory.
 */
#include "os/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace os {

std::string home_dir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when there is no entry, so found is tested as well.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

namespace {

// A relative XDG value is to be ignored, as the base directory rules say.
std::string xdg_dir(const char* variable, const char* fallback_under_home) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    std::string home = home_dir();
    if (home.empty()) return {};
    // A home of "/" gives "/.config", not "//.config".
    if (home.back() != '/') home += '/';
    return home + fallback_under_home;
}

}  // namespace

std::string user_data_dir() { return xdg_dir("XDG_DATA_HOME", ".local/share"); }
std::string user_config_dir() { return xdg_dir("XDG_CONFIG_HOME", ".config"); }

}  // namespace os
