#pragma once
// The terminal backend: video memory shown on the terminal at /dev/tty, keys
// and mouse reports read from it. The terminal is given back as it was on
// every way out: normal end, an error, SIGINT, SIGTERM and SIGHUP (after the
// emergency hooks have closed the data files), and around outside programs.
#include <string>

namespace platform::terminal {

struct Options {
    bool mouse = true;  // mouse reports wanted (a setting can switch them off)
};

// Takes the terminal and installs the backend. False with a reason when there
// is no terminal to take.
bool start(const Options& options, std::string& error);
// Gives the terminal back; safe to call more than once.
void stop();

// RAII form for main(): starts in the constructor, stops in the destructor.
struct Session {
    bool ok = false;
    std::string error;
    explicit Session(const Options& options = {}) { ok = start(options, error); }
    ~Session() { stop(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// The one-line request shown while the terminal is smaller than 80 x 25.
std::string too_small_text(int cols, int rows);

}  // namespace platform::terminal
