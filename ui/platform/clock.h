#pragma once
// The clock: BIOS ticks (18.2 per second since midnight), the time of day,
// the pause of a number of seconds, and waits counted in ticks of the PC's interval timer (1,193,182 Hz).
#include <cstdint>

#include "os/wall_clock.h"

namespace platform {

inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // about 18.2
inline constexpr double kTimerHz = 1193182.0;

// Microseconds that n BIOS ticks last.
std::int64_t ticks_to_us(double n);
// BIOS tick count since midnight.
std::int32_t bios_ticks();
// Seconds since midnight.
double time_of_day();

using os::Date;
using os::today;

// Returns after that many seconds (input arriving meanwhile is queued).
void wait_seconds(float seconds);
// Waits for n counts of the interval timer.
void wait_timer_counts(double counts);

}  // namespace platform
