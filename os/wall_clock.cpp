/*
 * Reads the date and time through one replaceable function pointer, so an installed source also
 * decides what today() returns.
 */
#include "os/wall_clock.h"

#include <ctime>

namespace os {

namespace {
WallClockSource g_source = read_system_clock;
}

void read_system_clock(WallClock& out) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    // 01:02:03 is 3723 seconds, stored as 3,723,000,000. The LL keeps the product in 64 bits.
    out.us_since_midnight =
        ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void set_wall_clock_source(WallClockSource source) { g_source = source ? source : read_system_clock; }

void read_wall_clock(WallClock& out) { g_source(out); }

Date today() {
    WallClock w;
    read_wall_clock(w);
    return Date{w.month, w.day, w.year};
}

}  // namespace os
