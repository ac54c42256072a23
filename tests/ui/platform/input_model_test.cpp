// The key FIFO, the Alt flag, the mouse driver model and WAITKEY.
#include <gtest/gtest.h>

#include "ui/platform/clock.h"
#include "ui/platform/headless.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"
#include "ui/platform/shared_state.h"
#include "ui/platform/wait_for_key.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

class InputModel : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        MousePresent = -1;
    }
};

TEST_F(InputModel, KeyFifoReadsInOrderAndFlushes) {
    push_key("a");
    push_key(key_string(kF1));
    std::string k;
    EXPECT_TRUE(key_waiting());
    ASSERT_TRUE(read_key_nowait(k));
    EXPECT_EQ(k, "a");
    ASSERT_TRUE(read_key_nowait(k));
    EXPECT_EQ(key_code(k), kF1);
    EXPECT_FALSE(read_key_nowait(k));
    push_key("b");
    flush_keys();
    EXPECT_FALSE(key_waiting());
}

TEST_F(InputModel, AltFlagGivesTheAltCodeUntilCleared) {
    push_key("f", true);
    EXPECT_TRUE(alt_flag());
    std::string k;
    ASSERT_TRUE(read_key_nowait(k));
    EXPECT_EQ(k, std::string("\0\x21", 2));  // Alt+F is scan code 33
    EXPECT_FALSE(alt_flag());
    push_key("F", true);
    clear_alt_flag();
    EXPECT_FALSE(alt_flag());
    ASSERT_TRUE(read_key_nowait(k));
    EXPECT_EQ(k, "F");
    EXPECT_EQ(alt_scan_letter(33), 'f');
}

TEST_F(InputModel, MouseCallDoesNothingWithoutTheDriver) {
    std::int16_t ax = 3, bx = 11, cx = 22, dx = 33;
    mouse_event({MouseAction::press, 5, 6, kLeftButton});
    MOUSE(ax, bx, cx, dx, 0);
    EXPECT_EQ(ax, 3);
    EXPECT_EQ(bx, 11);
    EXPECT_EQ(cx, 22);
    EXPECT_EQ(dx, 33);
}

TEST_F(InputModel, ResetAnswersOnlyWhenTheBackendHasAMouse) {
    hl::set_mouse_driver_installed(false);
    std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(ax, 0);
    EXPECT_EQ(bx, 0);
}

TEST_F(InputModel, MouseFunctions) {
    std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(ax, -1);
    EXPECT_EQ(bx, 2);
    mouse_event({MouseAction::press, 5, 6, kLeftButton});
    mouse_event({MouseAction::move, 7, 9, 0});
    mouse_event({MouseAction::move, 30, 90, 0});  // off the screen: ignored
    ax = 3;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(bx, 1);
    EXPECT_EQ(cx, 64);
    EXPECT_EQ(dx, 48);
    mouse_event({MouseAction::release, 7, 9, kLeftButton});
    ax = 5, bx = 0;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(ax, 0);  // no button down now
    EXPECT_EQ(bx, 1);  // one press
    EXPECT_EQ(cx, 40);
    EXPECT_EQ(dx, 32);
    ax = 5, bx = 0;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(bx, 0);  // counter cleared by the read
    ax = 6, bx = 0;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(bx, 1);
    ax = 6, bx = 1;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(bx, 0);  // the right button was never released
    ax = 4, cx = 100, dx = 1000;
    MOUSE(ax, bx, cx, dx, -1);
    ax = 3;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(cx, 96);
    EXPECT_EQ(dx, 192);
}

// A terminal larger than the screen reports releases beyond it: the button must
// not stay down, or everything waiting for all buttons up would hang.
TEST_F(InputModel, ReleaseOffTheScreenLetsTheButtonUp) {
    mouse_event({MouseAction::press, 5, 6, kLeftButton});
    mouse_event({MouseAction::release, 30, 90, kLeftButton});
    std::int16_t ax = 3, bx = 0, cx = 0, dx = 0;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(cx, 40);  // the pointer stays where it was last seen
    EXPECT_EQ(dx, 32);
    ax = 6, bx = 0;
    MOUSE(ax, bx, cx, dx, -1);
    EXPECT_EQ(bx, 0);  // no release counted at a place off the screen
}

TEST_F(InputModel, WaitkeyTimesOutOnTheVirtualClock) {
    std::int16_t code = 18;
    auto t0 = hl::now();
    WAITKEY(code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(static_cast<double>(hl::now() - t0), 18 / 18.2065 * 1e6, 1000);
}

TEST_F(InputModel, WaitkeyCodes) {
    struct Case {
        void (*script)();
        int code;
    };
    const Case cases[] = {
        {[] { hl::push_keys("x"); }, 'x'},
        {[] { hl::push_key(kF10); }, 256 + 68},
        {[] { hl::push_key(kEnter); }, 13},
        {[] { hl::click(3, 4, 2); }, 512 + 2},
        {[] { hl::quick_click(3, 4); }, 512 + 1},  // press and release in one read
        {[] { hl::press(3, 4); hl::move(5, 5); hl::release(5, 5); }, 512 + 1},
    };
    for (const Case& c : cases) {
        SetUp();
        c.script();
        std::int16_t code = 0;
        WAITKEY(code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(hl::pending_events(), 0u);
        EXPECT_EQ(mouse_buttons(), 0);
        EXPECT_FALSE(key_waiting());
    }
}

TEST_F(InputModel, WaitkeyIgnoresTheMouseWhenAbsent) {
    MousePresent = 0;
    hl::press(3, 4);
    hl::release(3, 4);
    std::int16_t code = 5;
    WAITKEY(code);
    EXPECT_EQ(code, 0);
}

TEST_F(InputModel, WaitingWithNoScriptLeftStopsTheTest) {
    std::int16_t code = 0;
    EXPECT_THROW(WAITKEY(code), hl::ScriptExhausted);
}

TEST_F(InputModel, DelayPassesVirtualTimeAndShowsTheScreen) {
    int shown = hl::presents();
    auto t0 = hl::now();
    DELAY(1.5f);
    EXPECT_EQ(hl::now() - t0, 1'500'000);
    EXPECT_GT(hl::presents(), shown);
}

}  // namespace
