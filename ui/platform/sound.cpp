/*
 * Every sound passes through emit, which sends the event to the backend and then lets its duration
 * pass. With sound off it returns before both, so virtual or real time does not move on.
 */
#include "ui/platform/sound.h"

#include "ui/platform/backend.h"
#include "ui/platform/clock.h"

namespace platform {

namespace {
bool g_sound_on = true;

void emit(SoundKind kind, int frequency_hz, double duration_ms) {
    if (!g_sound_on) return;
    backend().sound(SoundEvent{kind, frequency_hz, duration_ms});
    if (duration_ms > 0) pass_time_until(now_us() + static_cast<std::int64_t>(duration_ms * 1000));
}
}  // namespace

void tone(int frequency_hz, double duration_ms) { emit(SoundKind::kTone, frequency_hz, duration_ms); }

// Adding 0.5 rounds the frequency to the nearest whole hertz, and counts become milliseconds.
void tone_divisor(int divisor, double counts) {
    tone(static_cast<int>(kTimerHz / divisor + 0.5), counts * 1000.0 / kTimerHz);
}

// The PC's busy loop of 1,600 iterations: about a millisecond.
void tick_sound() { tone_divisor(880, 1193.0); }

void bell() { emit(SoundKind::kBell, 0, 0); }

// A smaller divisor is a higher pitch: it falls from 1810 to 10 while the steps shorten from
// 13,300 to 7,000 counts.
void rising_sweep() {
    for (int i = 0; i < 10; ++i) tone_divisor(1810 - 200 * i, (19 - i) * 700.0);
}

void falling_sweep() {
    for (int i = 0; i < 10; ++i) tone_divisor(100 + 300 * i, (11 + i) * 900.0);
}

void error_beep() {
    tone(700, 0.2 * 1000.0 / kTicksPerSecond);
    tone(880, 0.3 * 1000.0 / kTicksPerSecond);
}

void set_sound_enabled(bool on) { g_sound_on = on; }
bool sound_enabled() { return g_sound_on; }

}  // namespace platform
