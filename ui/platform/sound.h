#pragma once
// The speaker: tones, the tick, the bell and the two window sweeps. Each sound
// goes to the backend as a (frequency, duration) event and takes its time.
namespace platform {

void tone(int frequency_hz, double duration_ms);
// A tone given as the PC timer divisor and a length in timer counts.
void tone_divisor(int divisor, double counts);
// The short tick of a window (divisor 880, about 1,356 Hz).
void tick_sound();
// The BEL character written to the console.
void bell();
// Rising sweep of an exploding window, falling sweep when it closes.
void rising_sweep();
void falling_sweep();
// Error beep: 700 Hz for 0.2 clock ticks, then 880 Hz for 0.3 ticks.
void error_beep();

// Sound off (a setting): nothing is sent, no time is taken.
void set_sound_enabled(bool on);
bool sound_enabled();

}  // namespace platform
