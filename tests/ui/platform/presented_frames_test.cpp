// The headless backend keeps each frame it presents, with the number of
// scripted events handed over before it, so a test can see what the user saw
// after each event.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/platform/backend.h"
#include "ui/platform/headless.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

// Shows each key at the top left until Esc; waits for input in between.
void echo_keys() {
    for (;;) {
        std::string key = read_key();
        if (key == "\x1b") return;
        write_text(key, 1, 1, 0x1E);
    }
}

TEST(PresentedFrames, EachFrameKnowsTheEventsBeforeIt) {
    hl::reset();
    hl::push_keys("ab");
    hl::move(5, 5);  // changes nothing on the screen
    hl::push_keys("c\x1b");
    echo_keys();
    // a is drawn after event 1 and shown at the wait for event 2.
    EXPECT_EQ(hl::frame_after_event(1).line(1).substr(0, 1), "a");
    EXPECT_EQ(hl::frame_after_event(2).line(1).substr(0, 1), "b");
    EXPECT_EQ(hl::frame_after_event(3).line(1).substr(0, 1), "b");
    EXPECT_EQ(hl::frame_after_event(4).line(1).substr(0, 1), "c");
    EXPECT_EQ(hl::frame_after_event(4).attr(1, 1), 0x1E);
    EXPECT_THROW(hl::frame_after_event(5), std::out_of_range) << "nothing was presented after Esc";
    // Presents of an unchanged screen are kept once: blank, a, b (twice), c.
    ASSERT_EQ(hl::frames().size(), 4u);
    EXPECT_EQ(hl::frames()[2].first_events, 2u);
    EXPECT_EQ(hl::frames()[2].last_events, 3u);
}

TEST(PresentedFrames, TheCursorIsPartOfTheFrame) {
    hl::reset();
    EXPECT_FALSE(cursor().visible) << "no cursor until something asks for it";
    locate(3, 4);
    show_cursor(true);
    flush();
    show_cursor(false);
    flush();
    ASSERT_EQ(hl::frames().size(), 2u);
    EXPECT_TRUE(hl::frames()[0].cursor.visible);
    EXPECT_EQ(hl::frames()[0].cursor.row, 3);
    EXPECT_FALSE(hl::frames()[1].cursor.visible);
}

}  // namespace
