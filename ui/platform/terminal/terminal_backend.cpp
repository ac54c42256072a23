#include "ui/platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <cwctype>
#include <exception>
#include <vector>

#include "os/emergency.h"
#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/mouse.h"
#include "ui/platform/terminal/input_parser.h"
#include "ui/platform/terminal/terminal_probe.h"
#include "ui/platform/terminal/terminfo.h"
#include "ui/platform/terminal/writer.h"
#include "ui/platform/video.h"

namespace platform::terminal {

namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Alt with a key as Esc and the key (xterm's meta and Alt modes 1036 and 1039,
// which a default xterm has off): the terminal's own setting is saved first
// and put back on the way out.
constexpr const char* kMetaEscapeOn = "\x1b[?1036;1039s\x1b[?1036;1039h";
constexpr const char* kMetaEscapeBack = "\x1b[?1036;1039r";
// Never more than one audible bell per this many microseconds.
constexpr std::int64_t kBellGapUs = 100'000;
// How long a terminal may take to answer the questions at the start.
constexpr std::int64_t kProbeWaitUs = 300'000;

struct Terminal {
    int fd = -1;
    bool active = false;  // the terminal is ours (not released, not stopped)
    termios saved{};
    TermInfo info;
    bool mouse = false;
    bool truecolour = false;        // terminfo or $COLORTERM says so
    bool pc_colours = true;         // the setting: the PC's colour values, or the terminal's
    bool console = false;           // the Linux console, with its own palette escape
    bool palette_fallback = false;  // nothing else gives the PC's colours: set the palette
    bool palette_set = false;       // the terminal's palette is the PC's now
    WriterState writer;
    InputParser parser;
    int esc_delay_ms = 25;
    std::int64_t pending_since = 0;  // when the unfinished sequence began
    bool request_shown = false;      // the too-small request is on the terminal
    int rows = 25, cols = 80;
    bool too_small = false;
    std::int64_t last_bell = -kBellGapUs;
    std::string leave;   // bytes that give the screen back, made at start
    ProbeAnswers probe;  // what the terminal said about itself
};

Terminal g;
// The handler writes to [1] and wait_input polls [0], so a signal wakes the wait and the real work
// is done outside the handler.
int g_signal_pipe[2] = {-1, -1};
volatile sig_atomic_t g_pending_signal = 0;
// An outside program runs: Ctrl-C is for it, not for us.
volatile sig_atomic_t g_outside = 0;

// Goes on after a partial write or an interrupted one. Any other error drops the rest in silence;
// a vanished terminal is noticed when reading.
void write_all(const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(g.fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::int64_t monotonic_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

// Keeps the last known size if the terminal reports none. The writer is invalidated because a
// resize can move or lose what was on the screen, and the request is shown again because it names
// the size.
void read_size() {
    winsize ws{};
    if (ioctl(g.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        g.rows = ws.ws_row;
        g.cols = ws.ws_col;
    }
    bool small = g.rows < kRows || g.cols < kCols;
    invalidate(g.writer);
    g.too_small = small;
    g.request_shown = false;
}

void present() {
    if (!g.active) return;
    if (g.too_small) {
        if (g.request_shown) return;
        // Cut to the width so that the request stays on one line in a narrow terminal.
        std::string out = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l" + too_small_text(g.cols, g.rows).substr(0, g.cols);
        write_all(out);
        // The request has overwritten the screen, so what the writer remembers of it no longer
        // holds.
        invalidate(g.writer);
        g.request_shown = true;
        return;
    }
    std::string out = render(g.writer, video(), cursor(), g.info.caps);
    if (!out.empty()) write_all(out);
}

void raw_mode() {
    // Starts from the saved settings each time, so taking the terminal again after an outside
    // program gives the same state. ISIG stays on, which is what lets Ctrl-C raise SIGINT. With
    // ICRNL off Enter arrives as a carriage return, and with IXON off Ctrl-S and Ctrl-Q are keys.
    termios t = g.saved;
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB);
    t.c_cflag |= CS8;
    // Ctrl-C still ends the program in order; Ctrl-Z and Ctrl-\ would leave a
    // raw terminal behind, so they are plain keys.
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(g.fd, TCSAFLUSH, &t);
}

void take_terminal() {
    raw_mode();
    std::string enter = g.info.enter_screen + g.info.enable_acs + g.info.keypad_on + kMetaEscapeOn +
                        (g.palette_set ? pc_palette(g.console) : "") + "\x1b[0m\x1b[H\x1b[2J";
    if (g.mouse) enter += kMouseOn;
    write_all(enter);
    invalidate(g.writer);
    g.active = true;
    read_size();
    present();
}

// Clearing active first makes a second call do nothing, so stop, the terminate handler and a
// signal can each call it. The bytes go out before the old settings return, as TCSAFLUSH waits for
// pending output; it also discards unread input, which would otherwise reach the shell.
void give_back() {
    if (!g.active) return;
    g.active = false;
    write_all(g.leave);
    tcsetattr(g.fd, TCSAFLUSH, &g.saved);
}

// Only async-signal-safe calls: the second signal of a program that is busy
// ends it at once, with the terminal restored.
void on_signal(int sig) {
    // The write below can change errno, and the interrupted code may be about to read it.
    int saved_errno = errno;
    if (sig == SIGINT && g_outside) return;
    if (sig != SIGWINCH && g_pending_signal != 0) {
        if (g.active) {
            ssize_t ignored = ::write(g.fd, g.leave.data(), g.leave.size());
            (void)ignored;
            tcsetattr(g.fd, TCSANOW, &g.saved);
        }
        // The shell's convention for death by a signal: SIGTERM, 15, gives 143.
        _exit(128 + sig);
    }
    if (sig != SIGWINCH) g_pending_signal = sig;
    unsigned char b = static_cast<unsigned char>(sig);
    // The pipe does not block, so a full one cannot hang the handler. A byte lost that way does no
    // harm: the pipe is readable already, and g_pending_signal holds the number.
    ssize_t ignored = ::write(g_signal_pipe[1], &b, 1);
    (void)ignored;
    errno = saved_errno;
}

// Runs outside the handler, so the hooks may do ordinary work. They come first, before the
// terminal is touched. Raising the signal again with its default action lets the parent process
// see what ended the program.
void end_by_signal(int sig) {
    os::run_emergency_hooks();
    give_back();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    _exit(128 + sig);
}

void drain_signals() {
    unsigned char b[16];
    // The byte values are not used; emptying the pipe is what keeps poll from waking again.
    // Several resizes in a row thus cost one redraw.
    while (::read(g_signal_pipe[0], b, sizeof b) > 0) {
    }
    if (g_pending_signal != 0) end_by_signal(g_pending_signal);
    read_size();
    present();
}

void deliver(std::vector<InputEvent>& events) {
    for (auto& e : events) {
        if (g.too_small) continue;  // the user cannot see what the keys would do
        if (e.kind == InputEvent::Kind::kMouse)
            mouse_event(e.mouse_event);
        else
            push_key(std::move(e.key), e.alt);
    }
    events.clear();
}

// Reads what the terminal has sent; false at end of input.
bool read_input() {
    char buf[4096];
    ssize_t n = ::read(g.fd, buf, sizeof buf);
    // An interrupted or empty read is not the end of input; other errors are, and the caller then
    // ends the program.
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    std::vector<InputEvent> events;
    feed(g.parser, std::string_view(buf, static_cast<std::size_t>(n)), events);
    deliver(events);
    return true;
}

// Waits for input until the deadline; with wake, a wait point's wait, also
// until the wake source has something (which that wait point then takes).
void wait_for(std::int64_t deadline_us, bool wake) {
    for (;;) {
        std::int64_t now = monotonic_us();
        std::int64_t esc_deadline = has_pending(g.parser) ? g.pending_since + g.esc_delay_ms * 1000LL : -1;
        std::int64_t until = deadline_us;
        if (esc_deadline >= 0 && (until < 0 || esc_deadline < until)) until = esc_deadline;
        int timeout =
            until < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, (until - now + 999) / 1000));
        // poll leaves out a descriptor of -1: no wake source.
        pollfd fds[3] = {
            {g.fd, POLLIN, 0}, {g_signal_pipe[0], POLLIN, 0}, {wake ? wake_descriptor() : -1, POLLIN, 0}};
        int r = poll(fds, 3, timeout);
        if (r < 0 && errno == EINTR) continue;
        if (fds[1].revents & POLLIN) {
            drain_signals();
            continue;
        }
        if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            bool was_pending = has_pending(g.parser);
            if (!read_input()) end_by_signal(SIGHUP);  // the terminal went away
            if (!has_pending(g.parser)) return;
            if (!was_pending) g.pending_since = monotonic_us();
            continue;
        }
        // The wait point that called takes what the wake source brought.
        if (r > 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) return;
        now = monotonic_us();
        if (esc_deadline >= 0 && now >= esc_deadline) {
            std::vector<InputEvent> events;
            expire(g.parser, events);
            deliver(events);
            return;
        }
        if (deadline_us >= 0 && now >= deadline_us) return;
    }
}

void wait_input(std::int64_t deadline_us) { wait_for(deadline_us, true); }

// Time passing is no wait point: nothing would take the wake source's news.
void sleep_until(std::int64_t deadline_us) {
    while (monotonic_us() < deadline_us) wait_for(deadline_us, false);
}

void sound(const SoundEvent& s) {
    // A terminal has no tone generator, so a tone of audible pitch becomes the plain bell.
    bool audible = s.kind == SoundKind::kBell || (s.frequency_hz >= 20 && s.frequency_hz <= 20000);
    std::int64_t now = monotonic_us();
    if (!audible || !g.active || now - g.last_bell < kBellGapUs) return;
    g.last_bell = now;
    write_all("\a");
}

int adapter() { return g.info.caps.colours == ColourMode::kMonochrome ? 0 : 4; }
bool mouse_available() { return g.mouse; }

void stop_mouse() {
    if (!g.mouse) return;
    g.mouse = false;
    if (g.active) write_all(kMouseOff);
}

// The bytes that give the screen back, made again whenever what must be put
// back changes (a signal handler writes them as they are).
void make_leave() {
    // The cursor colour is only ever set on a colour terminal.
    bool cursor_coloured =
        g.info.caps.colours != ColourMode::kMonochrome && !g.info.cursor_colour_reset.empty();
    std::string leave = std::string("\x1b[0m") + (g.mouse ? kMouseOff : "") + kMetaEscapeBack +
                        (cursor_coloured ? g.info.cursor_colour_reset : "") +
                        (g.palette_set ? palette_reset(g.console) : "") + g.info.cursor_shape_reset +
                        "\x1b[?25h" + g.info.caps.rmacs + g.info.keypad_off + g.info.leave_screen;
    if (g.info.leave_screen.empty()) leave += "\r\n";
    g.leave = std::move(leave);
}

void choose_colours() {
    ColourMode mode = colour_mode(g.info.colours, g.truecolour, g.pc_colours);
    bool palette =
        g.palette_fallback && g.pc_colours && (mode == ColourMode::kEight || mode == ColourMode::kSixteen);
    if (palette != g.palette_set) {
        g.palette_set = palette;
        if (g.active) write_all(palette ? pc_palette(g.console) : palette_reset(g.console));
        make_leave();
    }
    if (mode == g.info.caps.colours) return;
    g.info.caps.colours = mode;
    invalidate(g.writer);
}

void set_pc_colours(bool pc) {
    g.pc_colours = pc;
    choose_colours();
}

void suspend() {
    // Shows the latest screen before giving the terminal away; from then until resume, present and
    // sound do nothing.
    present();
    give_back();
    g_outside = 1;
}

void resume() {
    g_outside = 0;
    take_terminal();
}

const Backend kBackend{.present = present,
                       .wait_input = wait_input,
                       .sleep_until = sleep_until,
                       .now_us = monotonic_us,
                       .wall_clock = os::read_system_clock,
                       .sound = sound,
                       .adapter = adapter,
                       .mouse_available = mouse_available,
                       .stop_mouse = stop_mouse,
                       .set_pc_colours = set_pc_colours,
                       .suspend = suspend,
                       .resume = resume,
                       .end_session = stop};

// std::abort does not run the atexit handlers, so the terminal has to be given back here.
void on_terminate() {
    give_back();
    std::abort();
}

bool utf8_locale() {
    const char* cs = nl_langinfo(CODESET);
    return cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
}

// The printable characters of bytes 0x80-0xFF in a one-byte locale.
std::array<char32_t, 128> locale_upper_half() {
    std::array<char32_t, 128> out{};
    for (int b = 0x80; b <= 0xFF; ++b) {
        std::wint_t w = std::btowc(b);
        if (w != WEOF && std::iswprint(w)) out[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(w);
    }
    return out;
}

// Asks the terminal what it can do, in raw mode, and waits a little for the
// answers; returns what came after them (keys typed meanwhile).
std::string ask_terminal() {
    raw_mode();
    write_all(probe_questions());
    std::string answers;
    const std::int64_t deadline = monotonic_us() + kProbeWaitUs;
    for (std::int64_t now = monotonic_us(); now < deadline; now = monotonic_us()) {
        pollfd p{g.fd, POLLIN, 0};
        int r = poll(&p, 1, static_cast<int>((deadline - now + 999) / 1000));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[512];
        ssize_t n = ::read(g.fd, buf, sizeof buf);
        if (n <= 0) break;
        answers.append(buf, static_cast<std::size_t>(n));
        if (read_answers(answers).complete) break;
    }
    tcsetattr(g.fd, TCSANOW, &g.saved);
    g.probe = read_answers(answers);
    return g.probe.rest;
}

// What the terminal takes beyond its entry: asked of a colour terminal whose
// entry leaves colours or the cursor colour out (never of the Linux console,
// which would show the questions, nor inside tmux or GNU screen, which answer
// for themselves), and read from the variables terminals set.
std::string learn_abilities() {
    if (g.info.colours == 0) return "";
    TerminalEnv env = terminal_env();
    bool partial = g.info.colours < 256 || g.info.caps.cursor_colour_before.empty();
    std::string typed;
    if (partial && !g.console && !env.multiplexer) typed = ask_terminal();
    Abilities can = abilities(g.probe, env);
    if (can.colours >= 256) g.info.colours = std::max(g.info.colours, 256);
    g.truecolour = g.truecolour || can.truecolour;
    if (g.info.caps.cursor_colour_before.empty() && can.cursor_colour) {
        g.info.caps.cursor_colour_before = "\x1b]12;";
        g.info.caps.cursor_colour_after = "\x07";
        g.info.cursor_colour_reset = "\x1b]112\x07";
    }
    // Only where nothing else gives the PC's colours is the palette changed.
    g.palette_fallback = g.info.colours < 256;
    return typed;
}

}  // namespace

std::string too_small_text(int cols, int rows) {
    return "Please make the terminal at least 80 x 25 (it is " + std::to_string(cols) + " x " +
           std::to_string(rows) + ").";
}

bool start(const Options& options, std::string& error) {
    if (g.fd >= 0) return true;
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open the terminal /dev/tty: ") + std::strerror(errno);
        return false;
    }
    if (tcgetattr(fd, &g.saved) != 0) {
        error = "/dev/tty is not a terminal";
        ::close(fd);
        return false;
    }
    if (pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    g.fd = fd;
    // A signal while the terminal is asked its abilities ends the program at
    // its first wait, as any other.
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) sigaction(sig, &sa, nullptr);
    std::set_terminate(on_terminate);
    // A std::exit anywhere still gives the terminal back.
    static bool at_exit_registered = false;
    if (!at_exit_registered) at_exit_registered = std::atexit(stop) == 0;
    bool utf8 = utf8_locale();
    g.info = load_terminfo(nullptr, fd, utf8);
    const char* term = std::getenv("TERM");
    g.console = term != nullptr && is_linux_console(term);
    const char* colorterm = std::getenv("COLORTERM");
    g.truecolour = g.info.truecolour || (colorterm && colorterm_truecolour(colorterm));
    std::string typed = learn_abilities();
    choose_colours();
    g.parser.declared = g.info.keys;
    g.parser.utf8 = utf8;
    if (!utf8) {
        g.parser.upper_half = locale_upper_half();
        g.info.caps.locale = locale_glyphs(g.parser.upper_half);
    }
    g.mouse = options.mouse && g.info.mouse;
    if (const char* d = std::getenv("ESCDELAY")) {
        int ms = std::atoi(d);
        if (ms > 0 && ms <= 1000) g.esc_delay_ms = ms;
    }
    make_leave();

    take_terminal();
    install_backend(kBackend);
    if (!typed.empty()) {
        std::vector<InputEvent> events;
        feed(g.parser, typed, events);
        deliver(events);
    }
    return true;
}

void stop() {
    if (g.fd < 0) return;
    present();
    give_back();
    // The handlers go before the pipe is closed, as they write to it.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) std::signal(sig, SIG_DFL);
    ::close(g.fd);
    ::close(g_signal_pipe[0]);
    ::close(g_signal_pipe[1]);
    g_signal_pipe[0] = g_signal_pipe[1] = -1;
    // Sets the descriptor back to -1, which makes another stop do nothing and lets start run
    // afresh.
    g = Terminal{};
}

}  // namespace platform::terminal
