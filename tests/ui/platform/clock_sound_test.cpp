/*
 * Checks the clock and the sounds on the headless platform, whose time moves only as waits and
 * tones pass. Each test starts with a reset, which sets the time to nine in the morning and turns
 * the sound on.
 */
#include <gtest/gtest.h>

#include "ui/platform/clock.h"
#include "ui/platform/headless.h"
#include "ui/platform/sound.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

TEST(Clock, TicksAndTimeOfDayFollowTheWallClock) {
    hl::reset();
    EXPECT_DOUBLE_EQ(time_of_day(), 9 * 3600.0);
    EXPECT_EQ(bios_ticks(), static_cast<std::int32_t>(9 * 3600 * kTicksPerSecond));
    hl::set_date(12, 31, 2026);
    Date d = today();
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 31);
    EXPECT_EQ(d.year, 2026);
}

TEST(Clock, DelayAcrossMidnightEndsOnTime) {
    hl::reset();
    hl::set_time_of_day(23, 59, 59);
    auto t0 = hl::now();
    // Two seconds from 23:59:59 end one second past midnight. The time of day wraps, while now()
    // goes on counting microseconds.
    wait_seconds(2.0f);
    EXPECT_EQ(hl::now() - t0, 2'000'000);
    EXPECT_NEAR(time_of_day(), 1.0, 1e-6);
    // A wait of zero or less returns without moving the clock.
    wait_seconds(0.0f);
    wait_seconds(-1.0f);
    EXPECT_EQ(hl::now() - t0, 2'000'000);
}

TEST(Sound, ErrorBeepTonesAndTheirTime) {
    hl::reset();
    auto t0 = hl::now();
    error_beep();
    auto s = hl::sounds();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].frequency_hz, 700);
    EXPECT_NEAR(s[0].duration_ms, 0.2 * 1000 / kTicksPerSecond, 1e-9);
    EXPECT_EQ(s[1].frequency_hz, 880);
    EXPECT_NEAR(s[1].duration_ms, 0.3 * 1000 / kTicksPerSecond, 1e-9);
    // The tones last 0.2 and 0.3 ticks, 0.5 together; the tolerance of 2 microseconds leaves room
    // for rounding.
    EXPECT_NEAR(static_cast<double>(hl::now() - t0), 0.5 * 1e6 / kTicksPerSecond, 2);
}

TEST(Sound, SwitchedOffSendsNothing) {
    hl::reset();
    set_sound_enabled(false);
    error_beep();
    bell();
    rising_sweep();
    EXPECT_TRUE(hl::sounds().empty());
    // Muted sounds take no time either, so the clock still stands at 0.
    EXPECT_EQ(hl::now(), 0);
    hl::reset();
    EXPECT_TRUE(sound_enabled());
}

}  // namespace
