// The terminal backend on a pseudo-terminal of its own: what it sends when it
// takes the terminal, releases it for an outside program and gives it back.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ui/platform/backend.h"
#include "ui/platform/outside_program.h"
#include "ui/platform/screen.h"
#include "ui/platform/terminal/terminal_backend.h"

namespace {

using namespace platform;

// Runs body in a child whose controlling terminal is a new pty of the given
// size and TERM, with none of the variables terminals set; returns everything
// the child wrote to it. The terminal answers the program's questions (which
// end with DA1, ESC [ c) with `answers`, when there are any.
std::string run_on_pty(int cols, int rows, void (*body)(), const char* term = "xterm-256color",
                       const std::string& answers = "") {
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
        setenv("TERM", term, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const char* v :
             {"XTERM_VERSION", "MLTERM", "VTE_VERSION", "KONSOLE_VERSION", "KITTY_WINDOW_ID", "TMUX", "STY"})
            unsetenv(v);
        body();
        _exit(0);
    }
    std::string out;
    char buf[4096];
    bool answered = answers.empty();
    for (;;) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
        if (!answered && out.find("\x1b[c") != std::string::npos) {
            answered = write(master, answers.data(), answers.size()) == static_cast<ssize_t>(answers.size());
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    return out;
}

std::size_t count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    // The search goes on one byte after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(TerminalSession, TakesReleasesAndGivesBackTheTerminal) {
    std::string out = run_on_pty(80, 25, [] {
        std::string error;
        // The status is not looked at by run_on_pty; a failed start shows up as output that the
        // checks in the parent miss.
        if (!terminal::start({}, error)) _exit(2);
        write_text("Hello", 3, 5, 0x1E);
        flush();
        run_outside([] {
            termios t{};
            // The mode is read through /dev/tty, the way a separate program would reach the
            // terminal, and the mark goes into the same output stream that the parent collects.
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
    // 1049 switches to the alternate screen (h) and back (l), and 1006 does the same for SGR mouse
    // reports. Two of each mean that every take has its release, including the pair around the
    // outside program.
    EXPECT_EQ(count(out, "\x1b[?1049h"), 2u) << "entered twice: at start and after the program";
    EXPECT_EQ(count(out, "\x1b[?1049l"), 2u);
    EXPECT_EQ(count(out, "\x1b[?1006h"), 2u);
    EXPECT_EQ(count(out, "\x1b[?1006l"), 2u);
    // The screen is painted again after the outside program.
    EXPECT_EQ(count(out, "Hello"), 2u);
    std::size_t last_leave = out.rfind("\x1b[?1049l");
    // The cursor is made visible again after the last entry to the alternate screen.
    EXPECT_NE(out.find("\x1b[?25h", out.rfind("\x1b[?1049h")), std::string::npos);
    // Nothing of the page is painted after the final leave, where it would land on the user's
    // normal screen.
    EXPECT_GT(last_leave, out.rfind("Hello"));
}

// Starts the backend with a yellow-on-blue cell under a visible cursor.
void start_with_a_cursor() {
    std::string error;
    if (!terminal::start({}, error)) _exit(2);
    write_text("Hello", 3, 5, 0x1E);
    // The cursor stands on the H, whose attribute 0x1E has foreground 14, the yellow ff/ff/55 that
    // the test looks for.
    locate(3, 5);
    show_cursor(true);
    flush();
}

void start_with_a_cursor_and_stop() {
    start_with_a_cursor();
    terminal::stop();
}

// On every way out the terminal gets back its meta key modes (saved at the
// start) and its own cursor colour, after the program last changed them.
TEST(TerminalSession, EveryWayOutGivesBackTheModesAndTheCursorColour) {
    struct Way {
        const char* name;
        void (*body)();
    };
    const Way ways[] = {
        {"stop",
         [] {
             start_with_a_cursor();
             terminal::stop();
         }},
        {"exit",
         [] {
             start_with_a_cursor();
             std::exit(0);
         }},
        {"SIGTERM at a wait",
         [] {
             start_with_a_cursor();
             std::raise(SIGTERM);
             idle(now_us() + 1'000'000);
         }},
        {"a second signal while busy",
         [] {
             start_with_a_cursor();
             std::raise(SIGHUP);
             std::raise(SIGTERM);
         }},
        {"std::terminate, as after an uncaught exception",
         [] {
             rlimit no_core{0, 0};  // the abort that follows leaves no core file
             setrlimit(RLIMIT_CORE, &no_core);
             start_with_a_cursor();
             std::terminate();
         }},
        {"around an outside program",
         [] {
             start_with_a_cursor();
             run_outside([] { _exit(0); });
         }},
    };
    for (const Way& w : ways) {
        std::string out = run_on_pty(80, 25, w.body);
        const std::size_t meta_on = out.rfind("\x1b[?1036;1039h");
        ASSERT_NE(meta_on, std::string::npos) << w.name;
        EXPECT_LT(out.find("\x1b[?1036;1039s"), meta_on)
            << w.name << ": the terminal's setting is saved first";
        EXPECT_NE(out.find("\x1b[?1036;1039r", meta_on), std::string::npos) << w.name << "\n" << out;
        const std::size_t coloured = out.rfind("\x1b]12;rgb:ff/ff/55\x07");
        ASSERT_NE(coloured, std::string::npos) << w.name << ": the cursor takes the yellow of its cell";
        EXPECT_NE(out.find("\x1b]112\x07", coloured), std::string::npos) << w.name;
        EXPECT_NE(out.find("\x1b[?1049l", coloured), std::string::npos) << w.name;
        // Keypad-transmit mode on at the start and off again; the cursor's
        // shape put back with the entry's Se, never forced to DECSCUSR 0.
        const std::size_t keypad_on = out.rfind("\x1b[?1h\x1b=");
        ASSERT_NE(keypad_on, std::string::npos) << w.name;
        EXPECT_NE(out.find("\x1b[?1l\x1b>", keypad_on), std::string::npos) << w.name;
        EXPECT_NE(out.find("\x1b]112\x07\x1b[2 q", coloured), std::string::npos) << w.name;
        EXPECT_EQ(out.find("\x1b[0 q"), std::string::npos) << w.name;
    }
}

TEST(TerminalSession, PcColoursUnlessTheSettingKeepsTheTerminals) {
    struct Case {
        const char* colorterm;
        const char* pc;        // the yellow-on-blue cell in the PC's colours
        const char* terminal;  // and after colours = terminal
    };
    // Attribute 0x1E is colour 14 on colour 1. In PC colours that is 227 on 19 in the 256-colour
    // cube or exact RGB values with truecolour; in the terminal's own colours it is 93 on 44
    // either way.
    const Case cases[] = {
        {"", "\x1b[0;38;5;227;48;5;19mHello", "\x1b[0;93;44mHello"},
        {"truecolor", "\x1b[0;38;2;255;255;85;48;2;0;0;170mHello", "\x1b[0;93;44mHello"},
    };
    for (const Case& c : cases) {
        // The body takes no arguments, but fork copies the environment, so the value set here
        // reaches the backend in the child.
        ScopedEnv colorterm("COLORTERM", c.colorterm);
        std::string out = run_on_pty(80, 25, [] {
            std::string error;
            if (!terminal::start({}, error)) _exit(2);
            write_text("Hello", 3, 5, 0x1E);
            flush();
            // No cell changes between the two flushes, so the second Hello can only come from the
            // repaint that the new setting causes.
            backend().set_pc_colours(false);
            flush();
            terminal::stop();
        });
        const std::size_t pc = out.find(c.pc);
        EXPECT_NE(pc, std::string::npos) << c.colorterm << "\n" << out;
        EXPECT_NE(out.find(c.terminal, pc), std::string::npos)
            << c.colorterm << ": repainted in the terminal's own";
    }
}

// On a terminal whose entry says 8 colours, the PC's colours come from what
// the terminal says it is; only where nothing tells, from its palette, which
// every way out gives back (and at once when colours = terminal is chosen).
TEST(TerminalSession, ColoursBeyondTheEntryAndThePaletteOfLastResort) {
    struct Case {
        const char* what;
        const char* term;
        std::string answers;
        bool asked;
        const char* cell;     // the yellow-on-blue cell
        const char* palette;  // "" when the palette is left alone
        const char* reset;
    };
    const Case cases[] = {
        {"xterm with TERM=xterm", "xterm", "\x1bP>|XTerm(379)\x1b\\\x1b[>41;379;0c\x1b[?64;1;2c", true,
         "\x1b[0;38;5;227;48;5;19mHello", "", ""},
        {"rxvt-unicode with TERM=rxvt", "rxvt", "\x1b[>85;95;0c\x1b[?1;2c", true,
         "\x1b[0;38;5;227;48;5;19mHello", "", ""},
        {"a terminal that tells nothing", "xterm", "\x1b[?6c", true, "\x1b[0;1;33;44mHello",
         "\x1b]4;0;rgb:00/00/00;", "\x1b]104\x07"},
        {"the Linux console", "linux", "", false, "\x1b[0;1;33;44mHello", "\x1b]P0000000", "\x1b]R"},
    };
    for (const Case& c : cases) {
        std::string out = run_on_pty(
            80, 25,
            [] {
                std::string error;
                if (!terminal::start({}, error)) _exit(2);
                write_text("Hello", 3, 5, 0x1E);
                flush();
                terminal::stop();
            },
            c.term, c.answers);
        EXPECT_EQ(out.find("\x1b[>0q") != std::string::npos, c.asked) << c.what;
        const std::size_t cell = out.find(c.cell);
        EXPECT_NE(cell, std::string::npos) << c.what << "\n" << out;
        if (*c.palette == '\0') {
            EXPECT_EQ(out.find("\x1b]4;"), std::string::npos) << c.what;
            EXPECT_EQ(out.find("\x1b]P"), std::string::npos) << c.what;
            continue;
        }
        const std::size_t palette = out.find(c.palette);
        EXPECT_LT(palette, cell) << c.what << ": the palette before the screen";
        EXPECT_NE(out.find(c.reset, cell), std::string::npos) << c.what << ": given back at the end";
    }
    // colours = terminal: the palette goes back at once and stays the terminal's.
    std::string out = run_on_pty(
        80, 25,
        [] {
            std::string error;
            if (!terminal::start({}, error)) _exit(2);
            backend().set_pc_colours(false);
            write_text("Hello", 3, 5, 0x1E);
            flush();
            terminal::stop();
        },
        "xterm", "\x1b[?6c");
    const std::size_t reset = out.find("\x1b]104\x07");
    EXPECT_LT(reset, out.find("Hello")) << out;
}

// kitty's entry has no Cs, but kitty takes OSC 12: the cursor is coloured
// where the terminal says it is kitty, and given back at the end; a terminal
// that says nothing keeps its own cursor colour.
TEST(TerminalSession, CursorColourWhereTheTerminalIsKnownToTakeIt) {
    test_support::TempDir dir;
    const std::string source = (dir / "kitty.src").string();
    test_support::write_file(source, "lw-kitty|an entry without Cs,\n\tCs@, Cr@, use=xterm-256color,\n");
    const std::string tic = "tic -x -o " + dir.str() + " " + source + " 2>/dev/null";
    if (std::system(tic.c_str()) != 0) GTEST_SKIP() << "tic (ncurses-bin) cannot compile a terminfo entry";
    ScopedEnv terminfo("TERMINFO", dir.str().c_str());
    struct Case {
        const char* what;
        std::string answers;
        bool coloured;
    };
    const Case cases[] = {
        {"kitty",
         "\x1bP1+r636f6c6f7273=323536\x1b\\\x1bP0+r524742\x1b\\\x1bP0+r4373\x1b\\\x1bP>|kitty(0.26.5)\x1b\\"
         "\x1b[>1;4000;26c\x1b[?62;c",
         true},
        {"a terminal that says nothing", "\x1b[?6c", false},
    };
    for (const Case& c : cases) {
        std::string out = run_on_pty(80, 25, start_with_a_cursor_and_stop, "lw-kitty", c.answers);
        const std::size_t coloured = out.find("\x1b]12;rgb:ff/ff/55\x07");
        EXPECT_EQ(coloured != std::string::npos, c.coloured) << c.what << "\n" << out;
        EXPECT_EQ(out.find("\x1b]112\x07", coloured == std::string::npos ? 0 : coloured) != std::string::npos,
                  c.coloured)
            << c.what;
    }
}

// Under an ISO 8859-1 locale the accented letters reach the terminal in its
// own character set; the frame goes through the line-drawing set.
TEST(TerminalSession, OneByteLocaleShowsItsOwnAccents) {
    test_support::TempDir dir;
    const std::string made =
        "localedef -i en_US -f ISO-8859-1 " + (dir / "en_US.ISO-8859-1").string() + " 2>/dev/null";
    if (std::system(made.c_str()) != 0) GTEST_SKIP() << "localedef cannot make an ISO 8859-1 locale here";
    ScopedEnv locpath("LOCPATH", dir.str().c_str());
    std::string out = run_on_pty(80, 25, [] {
        setenv("LC_ALL", "en_US.ISO-8859-1", 1);
        std::setlocale(LC_ALL, "");
        std::string error;
        if (!terminal::start({}, error)) _exit(2);
        write_text("\xDA Caf\x82 ni\xA4o \x81", 3, 5, 0x1E);  // ┌ Café niño ü in CP437
        flush();
        terminal::stop();
    });
    EXPECT_NE(out.find("Caf\xE9 ni\xF1o \xFC"), std::string::npos) << out;
    EXPECT_NE(out.find("\x1b(0l\x1b(B"), std::string::npos) << "the corner from the line-drawing set";
}

TEST(TerminalSession, TooSmallShowsTheRequestInsteadOfTheScreen) {
    std::string out = run_on_pty(60, 20, [] {
        std::string error;
        if (!terminal::start({}, error)) _exit(2);
        write_text("Hello", 3, 5, 0x1E);
        flush();
        // A second flush must not send the request again, hence the count of exactly one.
        flush();
        terminal::stop();
    });
    EXPECT_EQ(count(out, "at least 80 x 25 (it is 60 x 20)"), 1u) << out;
    EXPECT_EQ(out.find("Hello"), std::string::npos);
}

// The wake source's descriptor (the job book's server connection) ends a
// wait as a key does; the next wait point takes and shows the news.
int g_wake_pipe[2] = {-1, -1};

TEST(TerminalSession, AWaitWakesOnTheWakeSourcesDescriptor) {
    std::string out = run_on_pty(80, 25, [] {
        std::string error;
        if (!terminal::start({}, error) || pipe(g_wake_pipe) != 0) _exit(2);
        fcntl(g_wake_pipe[0], F_SETFL, O_NONBLOCK);
        set_wake_source({.descriptor = [] { return g_wake_pipe[0]; },
                         .on_wake = [] {
                             char news[32] = {};
                             const bool came = read(g_wake_pipe[0], news, sizeof news - 1) > 0;
                             if (came) write_text(news, 5, 1, 0x07);
                             return came;
                         }});
        if (fork() == 0) {
            usleep(200'000);
            ssize_t ignored = write(g_wake_pipe[1], "news arrived", 12);
            (void)ignored;
            _exit(0);
        }
        const std::int64_t start = now_us();
        idle(start + 10'000'000);
        const std::int64_t waited = now_us() - start;
        write_text(waited < 5'000'000 ? "woke at once" : "woke at the deadline", 6, 1, 0x07);
        idle(now_us());
        terminal::stop();
    });
    EXPECT_NE(out.find("news arrived"), std::string::npos) << out;
    EXPECT_NE(out.find("woke at once"), std::string::npos) << out;
}

TEST(TerminalSession, NoTerminalIsAClearError) {
    pid_t pid = fork();
    if (pid == 0) {
        setsid();  // no controlling terminal any more
        std::string error;
        bool ok = terminal::start({}, error);
        // An EXPECT in the child would not reach the parent's results, so the outcome travels as
        // the exit status.
        _exit(!ok && error.find("/dev/tty") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
