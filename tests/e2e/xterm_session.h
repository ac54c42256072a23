#pragma once
// Runs a command in a real terminal (xterm, st or rxvt-unicode), 80 x 25, on a
// virtual X display of its own (Xvfb), with keys and the mouse driven through
// xdotool; reads xterm's screen back through its own screen dump
// (print-everything with its colours), and any terminal's pixels through a
// screenshot.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen_cells.h"
#include "support/temp_dir.h"

namespace e2e {

enum class TerminalProgram { kXterm, kSt, kRxvtUnicode };

// The program's name on PATH.
const char* program_name(TerminalProgram program);

struct XtermOptions {
    TerminalProgram program = TerminalProgram::kXterm;
    std::string term = "xterm-256color";  // what xterm says it is (TERM); st and urxvt name their own
    std::vector<std::string> resources;   // more resources, e.g. "XTerm*metaSendsEscape: true"
};

class XtermSession {
public:
    // Starts the display and the xterm, running the shell command in dir.
    // When either cannot be started, ok() is false and why() says what failed;
    // no_display() tells that it was the display (no X server can run here).
    XtermSession(const std::string& command, const std::string& dir, const XtermOptions& options = {});
    ~XtermSession();
    XtermSession(const XtermSession&) = delete;
    XtermSession& operator=(const XtermSession&) = delete;

    bool ok() const { return why_.empty(); }
    bool no_display() const { return display_.empty(); }
    const std::string& why() const { return why_; }

    // What xterm shows: the lines of its dump (saved lines first, if any);
    // nothing for the other terminals, which have no dump.
    Pane screen();
    std::string text();
    // Waits (polling, at most about 10 s) until the screen shows what, or until
    // done is true of it.
    bool wait_for(const std::string& what);
    bool wait_until(const std::function<bool(const Pane&)>& done);

    // The colours (0xRRGGBB) of the pixels of cells first_col to last_col of a
    // row, from one screenshot, cell after cell.
    std::vector<std::vector<std::uint32_t>> pixels(int row, int first_col, int last_col);
    int cell_width() const { return cell_width_; }

    void key(const std::string& keys);  // xdotool key names: "alt+j", "Escape", "Delete"
    // The mouse at a cell (1-based), with the left button by default.
    void press(int row, int col, int button = 1);
    void move(int row, int col);
    void release(int row, int col, int button = 1);

private:
    std::string xdotool(const std::string& args);
    bool start_display();
    bool start_terminal(const std::string& command, const std::string& dir, const XtermOptions& options);
    bool find_window();

    test_support::TempDir files_;  // the screen dumps and the display's log
    std::string why_;
    std::string display_;  // ":N"
    std::string window_;
    pid_t xvfb_ = -1;
    pid_t xterm_ = -1;
    TerminalProgram program_ = TerminalProgram::kXterm;
    int left_ = 0, top_ = 0;  // pixel of the first cell's top left corner
    int cell_width_ = 0, cell_height_ = 0;
};

// Empty when the terminal, Xvfb, xdotool and xwd are all installed; else the missing ones.
std::string missing_x_tools(TerminalProgram program = TerminalProgram::kXterm);

}  // namespace e2e
