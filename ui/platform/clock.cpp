#include "ui/platform/clock.h"

#include <cmath>

#include "ui/platform/backend.h"

namespace platform {

std::int64_t ticks_to_us(double n) { return std::llround(n * 1e6 / kTicksPerSecond); }

namespace {
WallClock wall() {
    WallClock w;
    backend().wall_clock(w);
    return w;
}
}  // namespace

std::int32_t bios_ticks() {
    return static_cast<std::int32_t>(static_cast<double>(wall().us_since_midnight) / 1e6 * kTicksPerSecond);
}

double time_of_day() { return static_cast<double>(wall().us_since_midnight) / 1e6; }

// Counted on the monotonic clock, so a wait across midnight ends on time.
void wait_seconds(float seconds) {
    if (!(seconds > 0)) return;
    pass_time_until(now_us() + std::llround(seconds * 1e6));
}

void wait_timer_counts(double counts) {
    if (!(counts > 0)) return;
    pass_time_until(now_us() + std::llround(counts * 1e6 / kTimerHz));
}

}  // namespace platform
