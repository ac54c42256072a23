/*
 * Runs helper commands through the shell, looks up the year, user and host, and polls a condition
 * until it holds or the time is up.
 */
#include "session_tools.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace e2e {

// A single quote inside s closes the word, adds an escaped quote and opens the word again: it's
// becomes 'it'\''s'.
std::string shell_quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string command_output(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

std::string this_year() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900);
}

std::string this_user() {
    const passwd* account = getpwuid(getuid());
    return account ? account->pw_name : "";
}

std::string this_host() {
    // The last byte stays zero, so a name cut short still ends.
    char host[256] = {};
    return gethostname(host, sizeof host - 1) == 0 ? host : "";
}

bool on_path(const std::string& program) {
    return std::system(("command -v " + shell_quote(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Only the sleeps count towards timeout_ms, so a slow done makes the wait longer; with 0, done is
// not called.
bool eventually(const std::function<bool()>& done, int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 50) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace e2e
