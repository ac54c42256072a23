/*
 * Drives a terminal pane through the tmux command line. Each object names a socket of its own; the
 * constructor starts a detached server on it and the destructor kills that server. Keys, captures
 * and queries all pass through run, and the waits poll the captured text.
 */
#include "tmux_session.h"

#include "session_tools.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace e2e {

bool tmux_available() { return on_path("tmux"); }

TmuxSession::TmuxSession(const std::string& command, const std::string& dir, int width, int height)
    : socket_("lw-e2e-" + std::to_string(getpid()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())) {
    run("-f /dev/null new-session -d -s t -x " + std::to_string(width) + " -y " + std::to_string(height) +
        " -c " + shell_quote(dir) + " " + shell_quote(command));
    // Keeps the pane once its command has ended, so its last text can still be read.
    run("set-option -t t remain-on-exit on");
    run("set-option -t t status off");
    run("set-option -s escape-time 0");
    resize(width, height);
}

TmuxSession::~TmuxSession() { run("kill-server"); }

// Errors are discarded, so a failed tmux call gives an empty string.
std::string TmuxSession::run(const std::string& args) {
    return command_output("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

// keys reaches the shell unquoted, which lets type pass the -l option before its quoted text.
void TmuxSession::send_keys(const std::string& keys) { run("send-keys -t t " + keys); }

void TmuxSession::type(const std::string& text) { send_keys("-l " + shell_quote(text)); }

std::string TmuxSession::text() { return run("capture-pane -p -t t"); }

Pane TmuxSession::cells() { return parse_capture(run("capture-pane -p -e -N -t t")); }

std::string TmuxSession::format(const std::string& fmt) {
    std::string s = run("display-message -p -t t " + shell_quote(fmt));
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

void TmuxSession::resize(int width, int height) {
    run("resize-window -t t -x " + std::to_string(width) + " -y " + std::to_string(height));
}

bool TmuxSession::wait_for(const std::string& what) {
    return eventually([&] { return text().find(what) != std::string::npos; });
}

bool TmuxSession::wait_for_gone(const std::string& what) {
    return eventually([&] { return text().find(what) == std::string::npos; });
}

// The first child listed for the pane's own process; an empty list gives 0 through atoi.
int TmuxSession::child_pid() {
    std::string pid = format("#{pane_pid}");
    std::string children = command_output("cat /proc/" + pid + "/task/" + pid + "/children 2>/dev/null");
    return std::atoi(children.c_str());
}

}  // namespace e2e
