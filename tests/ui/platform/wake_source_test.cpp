// What a wait point does besides waiting for the user: the wake source's
// news taken and shown before the screen is, and the headless script's
// pauses and outside events, which let news come while the program waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/platform/backend.h"
#include "ui/platform/clock.h"
#include "ui/platform/headless.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen.h"
#include "ui/platform/wait_for_key.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

int g_news = 0;

bool show_news() {
    ++g_news;
    write_text("news " + std::to_string(g_news), 1, 1, 0x07);
    return false;
}

TEST(WakeSource, EachWaitPointTakesTheNewsBeforeTheScreenIsShown) {
    hl::reset();
    g_news = 0;
    EXPECT_EQ(wake_descriptor(), -1);
    set_wake_source({.descriptor = [] { return 7; }, .on_wake = show_news});
    EXPECT_EQ(wake_descriptor(), 7);
    hl::push_keys("ab");
    EXPECT_EQ(read_key(), "a");
    EXPECT_EQ(hl::presented_line(1).substr(0, 6), "news 1");
    EXPECT_EQ(read_key(), "b");
    EXPECT_EQ(hl::presented_line(1).substr(0, 6), "news 2");
    // A wait that times out is a wait point as well.
    EXPECT_EQ(wait_for_key(2), 0);
    EXPECT_EQ(hl::presented_line(1).substr(0, 6), "news 3");

    hl::reset();
    EXPECT_EQ(wake_descriptor(), -1);
    hl::push_keys("c");
    EXPECT_EQ(read_key(), "c");
    EXPECT_EQ(g_news, 3);
}

// News taken at a wait point may have come while its caller last looked:
// the caller looks again before anything waits (here: takes a key).
TEST(WakeSource, NewsTakenEndsTheWaitPointAtOnce) {
    hl::reset();
    g_news = 0;
    set_wake_source({.descriptor = [] { return -1; }, .on_wake = [] { return ++g_news == 1; }});
    hl::push_keys("a");
    idle(-1);
    EXPECT_FALSE(key_waiting()) << "no wait, no key taken";
    EXPECT_EQ(hl::pending_events(), 1u);
    idle(-1);
    EXPECT_TRUE(key_waiting());
    EXPECT_EQ(g_news, 2);
}

// A pause lets the virtual clock run on with no input; a wait with an
// earlier deadline ends at it and leaves the rest of the pause.
TEST(HeadlessScript, PausesLetTimePassBeforeTheNextKey) {
    struct Case {
        const char* name;
        std::int16_t first_timeout_ticks;  // of the first wait_for_key; 0: none
        std::int16_t first_key;            // what it returns
        std::int64_t clock_after_first;    // virtual clock after it, us
    };
    const std::int64_t half = ticks_to_us(9);
    const Case cases[] = {
        {"a wait without a time-out", 0, 'a', 1'000'000},
        {"a wait that times out within the pause", 9, 0, half},
        {"a wait that outlasts the pause", 36, 'a', 1'000'000},
    };
    for (const Case& c : cases) {
        hl::reset();
        hl::push_pause(1'000'000);
        hl::push_keys("a");
        EXPECT_EQ(wait_for_key(c.first_timeout_ticks), c.first_key) << c.name;
        EXPECT_EQ(hl::now(), c.clock_after_first) << c.name;
        if (c.first_key == 0) {
            EXPECT_EQ(wait_for_key(0), 'a') << c.name;
            EXPECT_EQ(hl::now(), 1'000'000) << c.name;
        }
        EXPECT_EQ(hl::pending_events(), 0u) << c.name;
    }
}

TEST(HeadlessScript, AnOutsideEventRunsAtTheNextWaitBetweenTheKeys) {
    hl::reset();
    std::vector<std::string> seen;
    hl::push_keys("a");
    hl::push_action([&] { seen.push_back("action"); });
    hl::push_keys("b");
    seen.push_back(read_key());
    seen.push_back(read_key());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "action", "b"}));
    EXPECT_EQ(hl::now(), 0) << "no time passes";
    EXPECT_THROW(read_key(), hl::ScriptExhausted);
}

}  // namespace
