#include "ui/platform/headless.h"

#include <algorithm>
#include <deque>
#include <variant>

#include "base/cp437.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/sound.h"
#include "ui/platform/video.h"

namespace platform::headless {

namespace {

struct KeyItem {
    std::string key;
    bool alt = false;
};

// Holds the rest of the script until the program waits with no time-out.
struct Hold {};

// Mouse events that arrive together, as from one read of the terminal.
struct Burst {
    std::vector<MouseEvent> events;
};

// Time the user lets pass, what is left of it.
struct Pause {
    std::int64_t us = 0;
};

struct Action {
    std::function<void()> run;
};

using Event = std::variant<KeyItem, MouseEvent, Hold, Burst, Pause, Action>;

constexpr std::int64_t kUsPerDay = 86'400'000'000LL;

struct State {
    std::deque<Event> script;
    std::vector<SoundEvent> sounds;
    std::int64_t clock_us = 0;
    WallClock start{2026, 6, 15, 9LL * 3600 * 1'000'000};
    int adapter = 4;
    int presents = 0;
    Screen shown{};  // the page as last presented
    // Counts script items, not mouse events: a Burst adds one and a Hold none.
    std::size_t events_handed = 0;
    std::vector<Frame> frames;
    bool mouse_installed = true;
    bool pc_colours = true;
    int suspends = 0;
    int resumes = 0;
    int session_ends = 0;
};

State g;

// The script must not be empty here. push_key needs its platform:: prefix because this namespace's
// own push_key(int) hides the keyboard's.
void hand_over_next() {
    Event e = std::move(g.script.front());
    g.script.pop_front();
    if (!std::holds_alternative<Hold>(e)) ++g.events_handed;
    if (auto* k = std::get_if<KeyItem>(&e))
        platform::push_key(std::move(k->key), k->alt);
    else if (auto* m = std::get_if<MouseEvent>(&e))
        mouse_event(*m);
    else if (auto* burst = std::get_if<Burst>(&e))
        for (const MouseEvent& one : burst->events) mouse_event(one);
}

// Only the last frame is compared, cells and cursor both, so screens A, A, B are kept as two
// frames but A, B, A as three.
void present() {
    ++g.presents;
    g.shown = video();
    if (!g.frames.empty() && g.frames.back().screen == g.shown && g.frames.back().cursor == cursor()) {
        g.frames.back().last_events = g.events_handed;
        return;
    }
    g.frames.push_back(Frame{g.shown, cursor(), g.events_handed, g.events_handed});
}

// Runs an action or a pause at the script's front; false when it holds
// neither. Neither counts as an event handed over.
bool pass_outside_event(std::int64_t deadline_us) {
    if (auto* pause = std::get_if<Pause>(&g.script.front())) {
        const std::int64_t step =
            deadline_us < 0 ? pause->us : std::min(pause->us, std::max<std::int64_t>(0, deadline_us - g.clock_us));
        g.clock_us += step;
        pause->us -= step;
        if (pause->us <= 0) g.script.pop_front();
        return true;
    }
    if (auto* action = std::get_if<Action>(&g.script.front())) {
        const std::function<void()> run = std::move(action->run);
        g.script.pop_front();
        run();
        return true;
    }
    return false;
}

void wait_input(std::int64_t deadline_us) {
    if (!g.script.empty() && pass_outside_event(deadline_us)) return;
    bool held = !g.script.empty() && std::holds_alternative<Hold>(g.script.front());
    if (held && deadline_us < 0) {
        g.script.pop_front();
        held = false;
    }
    if (!g.script.empty() && !held) {
        hand_over_next();
        return;
    }
    if (deadline_us < 0) throw ScriptExhausted();
    if (deadline_us > g.clock_us) g.clock_us = deadline_us;
}

void sleep_until(std::int64_t deadline_us) {
    if (deadline_us > g.clock_us) g.clock_us = deadline_us;
}

std::int64_t now_us() { return g.clock_us; }

// The second modulo keeps the result within the day when t is negative, as a negative advance can
// make it: -1 becomes 86,399,999,999.
void wall_clock(WallClock& out) {
    out = g.start;
    std::int64_t t = g.start.us_since_midnight + g.clock_us;
    // Whole days are not carried into the date: tests never run that long.
    out.us_since_midnight = ((t % kUsPerDay) + kUsPerDay) % kUsPerDay;
}

void sound(const SoundEvent& s) { g.sounds.push_back(s); }

int adapter() { return g.adapter; }

bool mouse_available() { return g.mouse_installed; }
void stop_mouse() { g.mouse_installed = false; }

void set_pc_colours(bool pc) { g.pc_colours = pc; }

void suspend() { ++g.suspends; }
void resume() { ++g.resumes; }
void end_session() { ++g.session_ends; }

// Designated initializers must stay in the order in which Backend declares its fields.
const Backend kBackend{.present = present,
                       .wait_input = wait_input,
                       .sleep_until = sleep_until,
                       .now_us = now_us,
                       .wall_clock = wall_clock,
                       .sound = sound,
                       .adapter = adapter,
                       .mouse_available = mouse_available,
                       .stop_mouse = stop_mouse,
                       .set_pc_colours = set_pc_colours,
                       .suspend = suspend,
                       .resume = resume,
                       .end_session = end_session};

}  // namespace

const Backend& backend() { return kBackend; }

void reset() {
    g = State{};
    install_backend(kBackend);
    reset_video();
    reset_keyboard();
    reset_mouse_model();
    reset_shared_state();
    set_sound_enabled(true);
    set_wake_source({});
}

void push_keys(std::string_view chars) {
    for (char c : chars) g.script.emplace_back(KeyItem{std::string(1, c), false});
}

void push_key(int code) { g.script.emplace_back(KeyItem{key_string(code), false}); }

void push_key_string(std::string key, bool alt) { g.script.emplace_back(KeyItem{std::move(key), alt}); }

void push_alt(char letter) { push_key_string(std::string(1, letter), true); }

void press(int row, int col, int button) {
    g.script.emplace_back(MouseEvent{MouseAction::kPress, row, col, button});
}

void move(int row, int col) { g.script.emplace_back(MouseEvent{MouseAction::kMove, row, col, 0}); }

void release(int row, int col, int button) {
    g.script.emplace_back(MouseEvent{MouseAction::kRelease, row, col, button});
}

void click(int row, int col, int button) {
    press(row, col, button);
    release(row, col, button);
}

void quick_click(int row, int col, int button) {
    g.script.emplace_back(Burst{{MouseEvent{MouseAction::kPress, row, col, button},
                                 MouseEvent{MouseAction::kRelease, row, col, button}}});
}

void hold_until_idle() { g.script.emplace_back(Hold{}); }

void push_pause(std::int64_t us) { g.script.emplace_back(Pause{us}); }

void push_action(std::function<void()> action) { g.script.emplace_back(Action{std::move(action)}); }

// A Hold still in the script counts here, though it never adds to events_handed.
std::size_t pending_events() { return g.script.size(); }

namespace {
// The row must be on the screen: cell_index is negative outside it, and the cast would turn that
// into a huge index.
std::string line_of(const Screen& s, int row) {
    std::string out;
    for (int c = 1; c <= kCols; ++c)
        base::append_utf8(out, base::unicode_of(s[static_cast<std::size_t>(cell_index(row, c))].ch));
    return out;
}
}  // namespace

std::string screen_line(int row) { return line_of(video(), row); }

std::string Frame::line(int row) const { return line_of(screen, row); }
int Frame::attr(int row, int col) const {
    return screen[static_cast<std::size_t>(cell_index(row, col))].attr;
}

const std::vector<Frame>& frames() { return g.frames; }

// last_events never falls from one frame to the next, so the first match is the earliest. A frame
// first shown after event 1 and presented unchanged after event 3 also answers for n = 3. The
// reference holds only until the next present, which may move the vector's storage.
const Frame& frame_after_event(std::size_t n) {
    for (const Frame& f : g.frames)
        if (f.last_events >= n) return f;
    throw std::out_of_range("headless: no frame was presented after event " + std::to_string(n));
}
std::string presented_line(int row) { return line_of(g.shown, row); }
int presented_attr(int row, int col) { return g.shown[static_cast<std::size_t>(cell_index(row, col))].attr; }

std::string screen_text() {
    std::string out;
    for (int r = 1; r <= kRows; ++r) {
        out += screen_line(r);
        if (r < kRows) out += '\n';
    }
    return out;
}

int attr_at(int row, int col) { return cell(row, col).attr; }
unsigned char char_at(int row, int col) { return cell(row, col).ch; }

std::vector<SoundEvent> sounds() { return g.sounds; }
void clear_sounds() { g.sounds.clear(); }

std::int64_t now() { return g.clock_us; }
void advance(std::int64_t us) { g.clock_us += us; }

void set_date(int month, int day, int year) {
    g.start.month = month;
    g.start.day = day;
    g.start.year = year;
}

// Takes off the time already run, which wall_clock adds back, so the clock reads exactly this time
// now. With 5 s run, 10:00:00 is stored as 09:59:55; near midnight the stored value can be
// negative.
void set_time_of_day(int hours, int minutes, int seconds) {
    g.start.us_since_midnight = ((hours * 60LL + minutes) * 60 + seconds) * 1'000'000 - g.clock_us;
}

void set_adapter(int code) { g.adapter = code; }
void set_mouse_driver_installed(bool installed) { g.mouse_installed = installed; }
bool pc_colours() { return g.pc_colours; }

int presents() { return g.presents; }
int suspends() { return g.suspends; }
int resumes() { return g.resumes; }
int session_ends() { return g.session_ends; }

}  // namespace platform::headless
