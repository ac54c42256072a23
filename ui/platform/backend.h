#pragma once
// The narrow interface between the platform layer and what presents it: the
// terminal backend for the program, the headless backend for tests. A backend
// is a plain record of procedures; the one installed serves every call.
#include <cstdint>

#include "os/wall_clock.h"

namespace platform {

using os::WallClock;

enum class SoundKind { kTone, kBell };

// A sound asked for: a tone of a frequency and length, or the bell.
struct SoundEvent {
    SoundKind kind = SoundKind::kTone;
    int frequency_hz = 0;
    double duration_ms = 0;
    friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

struct Backend {
    // Brings the display up to date with video memory and the cursor.
    void (*present)();
    // Waits until input has been queued (keys into the FIFO, mouse events into
    // the mouse model) or the deadline passes; deadline < 0 waits for input.
    void (*wait_input)(std::int64_t deadline_us);
    // Lets time pass up to the deadline; input arriving meanwhile is queued.
    void (*sleep_until)(std::int64_t deadline_us);
    // Monotonic clock in microseconds.
    std::int64_t (*now_us)();
    void (*wall_clock)(WallClock& out);
    void (*sound)(const SoundEvent& s);
    // Adapter code for video_adapter(): 0 monochrome, 4 VGA (colour).
    int (*adapter)();
    // Whether the mouse driver answers: the terminal reports mouse events.
    bool (*mouse_available)();
    // The mouse is switched off by a setting: no more mouse reports, so the
    // terminal's own use of the mouse (selecting text) works again.
    void (*stop_mouse)();
    // The PC's own colour values where the terminal can show them (true, the
    // default), or the terminal's palette (a setting).
    void (*set_pc_colours)(bool pc);
    // Gives the terminal back for an outside program, and takes it again
    // (repainting everything).
    void (*suspend)();
    void (*resume)();
    // Gives the terminal back for good as the program ends (the error
    // screen's last step); nothing is shown after it.
    void (*end_session)();
};

// Something besides the user that a wait for input also wakes on (the job
// book's server connection, telling of other sessions' saves): descriptor
// gives what to wait on (-1: nothing now), and on_wake runs at every wait
// point before the screen is shown, to take what has come and show it. When
// on_wake took news (true) the wait point returns without waiting, so that
// its caller sees the news too: it may have come while the caller last
// looked, and nothing would wake the wait for it again.
struct WakeSource {
    int (*descriptor)() = nullptr;
    bool (*on_wake)() = nullptr;
};

// Also makes the backend's wall clock the one every layer reads.
void install_backend(const Backend& b);
// The installed backend; the headless one until another is installed.
const Backend& backend();

// None until one is set, and again after headless::reset().
void set_wake_source(const WakeSource& source);
// The descriptor of the wake source now, -1 for none.
int wake_descriptor();

// Wait points: each presents the screen first, so the user always sees video
// memory while the program waits.
void flush();
void idle(std::int64_t deadline_us);
void pass_time_until(std::int64_t deadline_us);
std::int64_t now_us();

}  // namespace platform
