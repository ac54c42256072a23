#pragma once
// What the end-to-end sessions share: helper programs run through the shell,
// and waiting for a real process to get somewhere.
#include <functional>
#include <string>

namespace e2e {

// s as one word of a shell command line.
std::string shell_quote(const std::string& s);
// What the shell command writes on its standard output.
std::string command_output(const std::string& cmd);
// Whether a program of that name is on PATH.
bool on_path(const std::string& program);
// The year of today's date, "2027".
std::string this_year();
// The user this process runs as and the machine's name, as a session
// names itself to the others.
std::string this_user();
std::string this_host();
// Polls done every 50 ms for at most about timeout_ms; whether it came true.
bool eventually(const std::function<bool()>& done, int timeout_ms = 10'000);

}  // namespace e2e
