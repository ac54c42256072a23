#pragma once
// The headless backend for tests: scripted keys and mouse events, a virtual
// clock that jumps forward whenever the program waits, the screen read back as
// UTF-8 text plus attributes, and a log of the sounds asked for.
//
// Scripted events are handed to the program one at a time, each when it next
// waits for input (a wait with a time-out takes them too, as a key pressed
// during a flash would end it; see hold_until_idle). When the script is used up and the program waits for
// input with no time-out, ScriptExhausted is thrown so that a test never hangs.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/backend.h"
#include "ui/platform/video.h"

namespace platform::headless {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("headless: waiting for input, script used up") {}
};

const Backend& backend();

// Installs the headless backend and resets every piece of platform state:
// video memory, cursor, keys, mouse, clock, sounds, colour table and flags,
// and the wake source.
void reset();

// Keys: plain characters (CP437 bytes), a toolkit key code, a raw key string,
// Alt with a letter.
void push_keys(std::string_view chars);
void push_key(int code);
void push_key_string(std::string key, bool alt = false);
void push_alt(char letter);

// Mouse events at (row, col); click is a press followed by a release.
void press(int row, int col, int button = 1);
void move(int row, int col);
void release(int row, int col, int button = 1);
void click(int row, int col, int button = 1);
// A press and release that arrive together, before the program looks.
void quick_click(int row, int col, int button = 1);

// The events pushed after this are held back while the program waits with a
// time-out (a flash, a wait_seconds): they come once it waits for input with none.
void hold_until_idle();

// The user looks at the screen for a while: the program's waits end with no
// input (each wait point runs again) until the virtual clock has run on by
// us; a wait with an earlier deadline takes part of it.
void push_pause(std::int64_t us);
// Something that happens outside the program while it waits (another
// session saving): run when the program next waits, as a wait that ends
// with no input.
void push_action(std::function<void()> action);

// Number of scripted events not yet handed over.
std::size_t pending_events();

// The screen: one row as 80 UTF-8 characters, all rows joined by "\n",
// attribute and character of one cell (CP437).
std::string screen_line(int row);
std::string screen_text();
int attr_at(int row, int col);
unsigned char char_at(int row, int col);
// The same as the user last saw it: the page at the last present.
std::string presented_line(int row);
int presented_attr(int row, int col);

// Every frame presented since reset, a run of equal ones kept once. Scripted
// events are counted from 1 as they are handed over (a click is two, a
// quick_click one), so a test can look at what the user saw after each.
struct Frame {
    Screen screen{};
    Cursor cursor;
    std::size_t first_events = 0;  // events handed over before its first present
    std::size_t last_events = 0;   // ... and before its last
    std::string line(int row) const;
    int attr(int row, int col) const;
};
const std::vector<Frame>& frames();
// The first frame presented after scripted event n was handed over; throws
// std::out_of_range when the program presented none after it.
const Frame& frame_after_event(std::size_t n);

std::vector<SoundEvent> sounds();
void clear_sounds();

// Virtual clock: microseconds since reset; the wall clock starts at the date
// and time set below (default 6-15-2026, 09:00:00).
std::int64_t now();
void advance(std::int64_t us);
void set_date(int month, int day, int year);
void set_time_of_day(int hours, int minutes, int seconds);

void set_adapter(int code);
void set_mouse_driver_installed(bool installed);
// What the program last asked for: the PC's colour values or the terminal's.
bool pc_colours();

// Times present() was called: checks that waits show the screen.
int presents();
// Times the terminal was released for an outside program and taken back.
int suspends();
int resumes();
// Times the terminal session was ended for good.
int session_ends();

}  // namespace platform::headless
