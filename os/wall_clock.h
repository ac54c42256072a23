#pragma once
// The date and time of day, as DOS kept them. They come from the system clock
// unless a source is installed: the screen's backend installs its own (the
// headless backend's virtual clock), so every layer sees the same time.
#include <cstdint>

namespace os {

struct WallClock {
    int year = 0;
    int month = 0;
    int day = 0;
    std::int64_t us_since_midnight = 0;
};

struct Date {
    int month = 0;
    int day = 0;
    int year = 0;
};

using WallClockSource = void (*)(WallClock& out);

// The system's local date and time.
void read_system_clock(WallClock& out);
// nullptr puts the system clock back.
void set_wall_clock_source(WallClockSource source);
void read_wall_clock(WallClock& out);
Date today();

}  // namespace os
