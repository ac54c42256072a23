/*
 * Each step of the constructor feeds the next. The display number that Xvfb reports goes into each
 * xdotool and xwd command, a title made from that number and the process id finds the terminal's
 * window, and the window's geometry gives the pixel origin and cell size that the mouse and
 * screenshot calls compute with. The first step that fails puts its reason in why_ and the later
 * ones are skipped. Both programs are direct children, ended and reaped by the destructor.
 */
#include "xterm_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "session_tools.h"

namespace e2e {

namespace {

// xterm's inner border, in pixels, on each side of the cells; its window has
// no border of its own (-bw 0), so the cells start there.
constexpr int kBorder = 2;

// The dump is written to a part file and renamed, so it is read only whole.
constexpr const char* kDump = "screen.txt";

// Called in the child between fork and exec. Output and errors share one open file, so they follow
// each other in the log instead of overwriting, and the parent can quote it in why_.
void to_log(const std::filesystem::path& log) {
    int null = ::open("/dev/null", O_RDONLY);
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null >= 0) dup2(null, 0);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
}

// Ends a process this session started: politely first.
void end_process(pid_t& pid) {
    // -1 means never started, failed to fork or already ended. Passed on to kill, it would signal
    // every process the user may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // Up to 100 waits of 50 ms, about 5 s, before SIGKILL. A successful waitpid also reaps the
    // child, so no zombie is left.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
}

// Stops at the end of the string, so a short or empty file gives a smaller number or 0, not a read
// out of bounds. The cast keeps bytes above 0x7F from being sign-extended over the others.
std::uint32_t big_endian(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && at + i < s.size(); ++i)
        v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Takes the highest byte first: 33 22 11 00 gives 0x00112233.
std::uint32_t little_endian(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;)
        if (at + i < s.size()) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// One pixel of a 32-bit true-colour XWD screenshot as 0xRRGGBB, or 0 outside it.
std::uint32_t xwd_pixel(const std::string& xwd, int x, int y) {
    auto field = [&](int n) { return big_endian(xwd, static_cast<std::size_t>(n) * 4); };
    // Header fields are big-endian 32-bit words whatever the pixels use; field 7 gives the byte
    // order of the pixels. An empty screenshot has bits 0 and so fails the check below.
    const std::uint32_t header = field(0), width = field(4), height = field(5), msb_first = field(7),
                        bits = field(11), line = field(12), colours = field(19);
    if (bits != 32 || x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= width ||
        static_cast<std::uint32_t>(y) >= height)
        return 0;
    // Pixels follow the header and a colour table of 12 bytes an entry. With a 160-byte header,
    // 256 colours and 3200 bytes a line, pixel (10, 2) is at 160 + 3072 + 6400 + 40 = 9672.
    const std::size_t at =
        header + colours * 12 + static_cast<std::size_t>(y) * line + static_cast<std::size_t>(x) * 4;
    return (msb_first ? big_endian(xwd, at) : little_endian(xwd, at)) & 0xFFFFFF;
}

// Reads NAME=value lines. The "=" is part of the match, so a longer name with the same beginning
// is not taken. A missing WIDTH gives -1, which find_window turns into a cell width of (-1 - 4) /
// 80 = 0 and tries again.
int shell_value(const std::string& shell, const std::string& name) {
    std::istringstream in(shell);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + "=", 0) == 0) return std::atoi(line.c_str() + name.size() + 1);
    return -1;
}

}  // namespace

const char* program_name(TerminalProgram program) {
    switch (program) {
        case TerminalProgram::kSt:
            return "st";
        case TerminalProgram::kRxvtUnicode:
            return "urxvt";
        case TerminalProgram::kXterm:
            break;
    }
    return "xterm";
}

std::string missing_x_tools(TerminalProgram program) {
    std::string missing;
    for (const char* tool : {program_name(program), "Xvfb", "xdotool", "xwd"})
        if (!on_path(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

XtermSession::XtermSession(const std::string& command, const std::string& dir, const XtermOptions& options) {
    program_ = options.program;
    if (start_display() && start_terminal(command, dir, options)) find_window();
}

// The terminal is a client of the display, so it goes first. A session that started only halfway
// is fine: end_process skips a pid of -1.
XtermSession::~XtermSession() {
    end_process(xterm_);
    end_process(xvfb_);
}

bool XtermSession::start_display() {
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe for Xvfb";
        return false;
    }
    xvfb_ = fork();
    if (xvfb_ == 0) {
        setsid();
        to_log(files_ / "xvfb.log");
        close(fds[0]);
        // The pipe is not close-on-exec, so Xvfb inherits the write end and is told its number.
        const std::string fd = std::to_string(fds[1]);
        // With -displayfd the server picks a free display itself, so sessions running at once do
        // not collide.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit keeps the child from running the test program's exit
        // handlers.
        _exit(127);
    }
    // With the parent's copy closed, a dead Xvfb gives end of file below at once instead of using
    // up the timeout.
    close(fds[1]);
    // Xvfb writes the number of the display it took once it is ready.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    // The 10 s limit applies to each byte, not to the whole number.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10'000) > 0 && read(fds[0], &c, 1) == 1)
        number += c;
    close(fds[0]);
    // A number without its newline may be cut short and is refused. display_ then stays empty,
    // which is what no_display() reports.
    if (xvfb_ < 0 || number.find('\n') == std::string::npos) {
        why_ = "Xvfb could not start a display: " + test_support::read_file(files_ / "xvfb.log");
        return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
}

bool XtermSession::start_terminal(const std::string& command, const std::string& dir,
                                  const XtermOptions& options) {
    const std::string title = "lw-e2e-" + std::to_string(getpid()) + "-" + display_.substr(1);
    const std::string dump = (files_ / kDump).string();
    const std::string border = std::to_string(kBorder);
    std::vector<std::string> args;
    switch (options.program) {
        case TerminalProgram::kXterm:
            args = {"xterm",
                    "-tn",
                    options.term,
                    "-geometry",
                    "80x25+0+0",
                    "-bw",
                    "0",
                    "-b",
                    border,
                    "-T",
                    title,
                    "-xrm",
                    "XTerm*printerCommand: cat > " + dump + ".part && mv " + dump + ".part " + dump,
                    "-xrm",
                    "XTerm*printAttributes: 2",
                    "-xrm",
                    "XTerm*VT100.translations: #override <Key>F12: print-everything()"};
            // Only xterm gets the extra resources; the other two cases ignore them.
            for (const std::string& r : options.resources) {
                args.push_back("-xrm");
                args.push_back(r);
            }
            break;
        case TerminalProgram::kSt:
            // st's border is 2 pixels, as xterm's is made here.
            args = {"st", "-g", "80x25+0+0", "-t", title};
            break;
        case TerminalProgram::kRxvtUnicode:
            // +sb turns the scrollbar off; its width would otherwise count as cells in
            // find_window.
            args = {"urxvt", "-geometry", "80x25+0+0", "-bw", "0", "-b", border, "+sb", "-title", title};
            break;
    }
    // -e has to come last, as the terminal takes everything after it as the command to run. dir is
    // quoted, but command goes in as shell text and may hold pipes or several commands.
    for (const std::string& a : {std::string("-e"), std::string("sh"), std::string("-c"),
                                 "cd " + shell_quote(dir) + " && " + command})
        args.push_back(a);
    xterm_ = fork();
    if (xterm_ == 0) {
        setsid();
        to_log(files_ / "terminal.log");
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        // The colours then follow from the terminal's entry alone.
        unsetenv("COLORTERM");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // Only a failed fork shows here. A failed exec ends the child with 127 and is noticed when
    // find_window finds no window.
    if (xterm_ < 0) {
        why_ = std::string(program_name(options.program)) + " could not be started";
        return false;
    }
    // Holds the title until find_window replaces it with the window's id.
    window_ = title;
    return true;
}

bool XtermSession::find_window() {
    const std::string title = window_;
    std::string shell;
    // The window may be found by its title before it is mapped with its size.
    eventually([&] {
        // Each try overwrites window_, hence the copy of the title above. The search may print
        // several ids, one a line; the first is kept.
        window_ = xdotool("search --name " + shell_quote(title));
        window_ = window_.substr(0, window_.find('\n'));
        if (window_.empty()) return false;
        shell = xdotool("getwindowgeometry --shell " + window_);
        left_ = shell_value(shell, "X") + kBorder;
        top_ = shell_value(shell, "Y") + kBorder;
        // For 80 x 25 cells, a window of 484 x 329 pixels gives cells of (484 - 4) / 80 = 6 by
        // (329 - 4) / 25 = 13.
        cell_width_ = (shell_value(shell, "WIDTH") - 2 * kBorder) / 80;
        cell_height_ = (shell_value(shell, "HEIGHT") - 2 * kBorder) / 25;
        return cell_width_ > 0 && cell_height_ > 0;
    });
    if (window_.empty()) {
        why_ = std::string("the ") + program_name(program_) +
               " window did not appear: " + test_support::read_file(files_ / "terminal.log");
        return false;
    }
    if (cell_width_ <= 0 || cell_height_ <= 0) {
        why_ = "the xterm window has no size: " + shell;
        return false;
    }
    // No window manager: the keyboard goes where the focus is put.
    if (!eventually([&] {
            xdotool("windowfocus " + window_);
            return xdotool("getwindowfocus").rfind(window_, 0) == 0;
        })) {
        why_ = "the xterm window does not take the keyboard focus";
        return false;
    }
    return true;
}

// args is shell text, so callers quote what needs it. Error messages are dropped.
std::string XtermSession::xdotool(const std::string& args) {
    return command_output("DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null");
}

Pane XtermSession::screen() {
    if (program_ != TerminalProgram::kXterm) return {};
    const std::filesystem::path dump = files_ / kDump;
    std::error_code ec;
    // An old dump must go before the key is sent, or the wait below would accept it as the new
    // one.
    std::filesystem::remove(dump, ec);
    // Now and then xterm drops the key that asks for the dump: ask again.
    for (int tries = 0; tries < 10; ++tries) {
        xdotool("key F12");
        if (eventually([&] { return std::filesystem::exists(dump); }, 1000))
            return parse_capture(test_support::read_file(dump));
    }
    return {};
}

std::string XtermSession::text() {
    Pane pane = screen();
    std::string out;
    for (int r = 1; r <= static_cast<int>(pane.size()); ++r) out += row_text(pane, r) + "\n";
    return out;
}

// Rows are joined by newlines, so text that wraps onto the next row is not found as one piece.
bool XtermSession::wait_for(const std::string& what) {
    return eventually([&] { return text().find(what) != std::string::npos; });
}

// done also gets an empty pane, when no dump came or the terminal is not xterm, and must cope with
// it.
bool XtermSession::wait_until(const std::function<bool(const Pane&)>& done) {
    return eventually([&] { return done(screen()); });
}

// Within a cell the pixels go line by line, so (x, y) is at y * cell_width_ + x. Without a
// screenshot they are all 0.
std::vector<std::vector<std::uint32_t>> XtermSession::pixels(int row, int first_col, int last_col) {
    const std::string xwd = command_output("DISPLAY=" + display_ + " xwd -root -silent 2>/dev/null");
    std::vector<std::vector<std::uint32_t>> out;
    for (int col = first_col; col <= last_col; ++col) {
        out.emplace_back();
        for (int y = 0; y < cell_height_; ++y)
            for (int x = 0; x < cell_width_; ++x)
                out.back().push_back(
                    xwd_pixel(xwd, left_ + (col - 1) * cell_width_ + x, top_ + (row - 1) * cell_height_ + y));
    }
    return out;
}

void XtermSession::key(const std::string& keys) { xdotool("key " + keys); }

// The button stays down until release, so a drag is press, move, release.
void XtermSession::press(int row, int col, int button) {
    move(row, col);
    xdotool("mousedown " + std::to_string(button));
}

void XtermSession::move(int row, int col) {
    // Aims at the middle of the cell: with left_ 2 and cells 6 wide, column 3 gives 2 + 12 + 3 =
    // 17.
    const int x = left_ + (col - 1) * cell_width_ + cell_width_ / 2;
    const int y = top_ + (row - 1) * cell_height_ + cell_height_ / 2;
    xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
}

void XtermSession::release(int row, int col, int button) {
    move(row, col);
    xdotool("mouseup " + std::to_string(button));
}

}  // namespace e2e
