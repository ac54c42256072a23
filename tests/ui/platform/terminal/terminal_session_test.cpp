// The terminal backend on a pseudo-terminal of its own: what it sends when it
// takes the terminal, releases it for an outside program and gives it back.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ui/platform/backend.h"
#include "ui/platform/outside_program.h"
#include "ui/platform/screen.h"
#include "ui/platform/terminal/terminal_backend.h"

namespace {

using namespace platform;

// Runs body in a child whose controlling terminal is a new pty of the given
// size; returns everything the child wrote to it.
std::string run_on_pty(int cols, int rows, void (*body)()) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pty";
    std::string slave_name = ptsname(master);
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int slave = open(slave_name.c_str(), O_RDWR);
        ioctl(slave, TIOCSCTTY, 0);
        ioctl(slave, TIOCSWINSZ, &ws);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        body();
        _exit(0);
    }
    std::string out;
    char buf[4096];
    for (;;) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    return out;
}

std::size_t count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(TerminalSession, TakesReleasesAndGivesBackTheTerminal) {
    std::string out = run_on_pty(80, 25, [] {
        std::string error;
        if (!terminal::start({}, error)) _exit(2);
        write_text("Hello", 3, 5, 0x1E);
        flush();
        run_outside([] {
            termios t{};
            int fd = open("/dev/tty", O_RDWR);
            tcgetattr(fd, &t);
            // The outside program finds a cooked terminal that echoes.
            const char* mark = (t.c_lflag & ECHO) && (t.c_lflag & ICANON) ? "<cooked>" : "<raw>";
            ssize_t ignored = write(fd, mark, std::char_traits<char>::length(mark));
            (void)ignored;
            close(fd);
        });
        terminal::stop();
    });
    EXPECT_NE(out.find("Hello"), std::string::npos);
    EXPECT_NE(out.find("<cooked>"), std::string::npos) << out;
    EXPECT_EQ(count(out, "\x1b[?1049h"), 2u) << "entered twice: at start and after the program";
    EXPECT_EQ(count(out, "\x1b[?1049l"), 2u);
    EXPECT_EQ(count(out, "\x1b[?1006h"), 2u);
    EXPECT_EQ(count(out, "\x1b[?1006l"), 2u);
    // The screen is painted again after the outside program.
    EXPECT_EQ(count(out, "Hello"), 2u);
    std::size_t last_leave = out.rfind("\x1b[?1049l");
    EXPECT_NE(out.find("\x1b[?25h", out.rfind("\x1b[?1049h")), std::string::npos);
    EXPECT_GT(last_leave, out.rfind("Hello"));
}

TEST(TerminalSession, TooSmallShowsTheRequestInsteadOfTheScreen) {
    std::string out = run_on_pty(60, 20, [] {
        std::string error;
        if (!terminal::start({}, error)) _exit(2);
        write_text("Hello", 3, 5, 0x1E);
        flush();
        flush();
        terminal::stop();
    });
    EXPECT_EQ(count(out, "at least 80 x 25 (it is 60 x 20)"), 1u) << out;
    EXPECT_EQ(out.find("Hello"), std::string::npos);
}

TEST(TerminalSession, NoTerminalIsAClearError) {
    pid_t pid = fork();
    if (pid == 0) {
        setsid();  // no controlling terminal any more
        std::string error;
        bool ok = terminal::start({}, error);
        _exit(!ok && error.find("/dev/tty") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
