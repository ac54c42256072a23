#pragma once
// Runs the program in a tmux pane of its own server and reads the pane back
// cell by cell.
#include <string>
#include <vector>

#include "screen_cells.h"

namespace e2e {

class TmuxSession {
public:
    // Starts a server and a width x height pane running command in dir.
    TmuxSession(const std::string& command, const std::string& dir, int width = 80, int height = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    void send_keys(const std::string& keys);  // tmux key names, e.g. "F", "End", "M-f"
    void type(const std::string& text);       // the characters as they are
    std::string text();                       // the pane as plain text
    Pane cells();
    std::string format(const std::string& fmt);  // "display -p" of the pane
    void resize(int width, int height);
    // Waits (polling, at most about 10 s) until the pane text contains what.
    bool wait_for(const std::string& what);
    bool wait_for_gone(const std::string& what);
    // The process the pane's shell started (the program), or 0.
    int child_pid();

private:
    std::string run(const std::string& args);
    std::string socket_;
};

bool tmux_available();

}  // namespace e2e
