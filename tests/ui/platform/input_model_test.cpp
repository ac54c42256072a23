// The key FIFO, the Alt flag, the mouse driver model and wait_for_key.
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

// Every test starts from a reset headless backend with mouse_present at -1, the value for a mouse
// being there. wait_for_key goes by that variable, while call_mouse_driver is handed the same kind
// of flag as its last argument.
class InputModel : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        mouse_present = -1;
    }
};

TEST_F(InputModel, KeyFifoReadsInOrderAndFlushes) {
    push_key("a");
    // A function key is a string of its own but takes one place in the buffer and comes back whole
    // in one read.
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

// A burst past the buffer's 256 keys loses the rest with one bell; once a key
// has been read, the next key dropped rings again.
TEST_F(InputModel, FullBufferDropsKeysWithOneBell) {
    // Counts from the last reset, so the figures below are running totals: 0, then 1, then 2.
    const auto bells = [] {
        int n = 0;
        for (const SoundEvent& s : hl::sounds()) n += s.kind == SoundKind::kBell;
        return n;
    };
    for (int i = 0; i < 256; ++i) push_key("a");
    EXPECT_EQ(bells(), 0) << "a full buffer by itself is no fault";
    for (int i = 0; i < 50; ++i) push_key("b");
    EXPECT_EQ(bells(), 1);
    std::string k, typed;
    // Frees one place. The c takes it, the d finds the buffer full again and rings the second
    // bell.
    ASSERT_TRUE(read_key_nowait(k));
    push_key("c");
    push_key("d");
    while (read_key_nowait(k)) typed += k;
    EXPECT_EQ(typed, std::string(255, 'a') + "c") << "the room of the key read went to c, d was dropped";
    EXPECT_EQ(bells(), 2);
}

// Alt is applied when the key is read, not when it is pushed: the read turns f into a zero byte
// and its scan code and drops the flag. With the flag cleared before the read, F comes back as
// typed.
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

// With 0 as the last argument the registers come back as they went in, with ax still holding the
// function's number, 3. The press before it doesn't show.
TEST_F(InputModel, MouseCallDoesNothingWithoutTheDriver) {
    mouse_event({MouseAction::kPress, 5, 6, kLeftButton});
    const MouseRegisters r = call_mouse_driver(MouseFunction::kReadState, {.bx = 11, .cx = 22, .dx = 33}, 0);
    EXPECT_EQ(r.ax, 3);
    EXPECT_EQ(r.bx, 11);
    EXPECT_EQ(r.cx, 22);
    EXPECT_EQ(r.dx, 33);
}

// The caller's flag of -1 isn't enough: a backend without a mouse answers the reset with 0 in ax
// and no buttons.
TEST_F(InputModel, ResetAnswersOnlyWhenTheBackendHasAMouse) {
    hl::set_mouse_driver_installed(false);
    const MouseRegisters r = call_mouse_driver(MouseFunction::kReset, {}, -1);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bx, 0);
}

// Events give row and column from 1, the driver gives dots, 8 to a cell, across in cx and down in
// dx. Row 7, column 9 is cx (9 - 1) * 8 = 64 and dx (7 - 1) * 8 = 48.
TEST_F(InputModel, MouseFunctions) {
    MouseRegisters r = call_mouse_driver(MouseFunction::kReset, {}, -1);
    EXPECT_EQ(r.ax, -1);
    EXPECT_EQ(r.bx, 2);
    mouse_event({MouseAction::kPress, 5, 6, kLeftButton});
    mouse_event({MouseAction::kMove, 7, 9, 0});
    mouse_event({MouseAction::kMove, 30, 90, 0});  // off the screen: ignored
    r = call_mouse_driver(MouseFunction::kReadState, {}, -1);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 64);
    EXPECT_EQ(r.dx, 48);
    mouse_event({MouseAction::kRelease, 7, 9, kLeftButton});
    // The count comes with the place of the last press, row 5, column 6, and not with the
    // pointer's present place.
    r = call_mouse_driver(MouseFunction::kPressCount, {.bx = 0}, -1);
    EXPECT_EQ(r.ax, 0);  // no button down now
    EXPECT_EQ(r.bx, 1);  // one press
    EXPECT_EQ(r.cx, 40);
    EXPECT_EQ(r.dx, 32);
    r = call_mouse_driver(MouseFunction::kPressCount, {.bx = 0}, -1);
    EXPECT_EQ(r.bx, 0);  // counter cleared by the read
    r = call_mouse_driver(MouseFunction::kReleaseCount, {.bx = 0}, -1);
    EXPECT_EQ(r.bx, 1);
    r = call_mouse_driver(MouseFunction::kReleaseCount, {.bx = 1}, -1);
    EXPECT_EQ(r.bx, 0);  // the right button was never released
    // The place is brought onto the screen and down to a whole cell: 100 becomes 12 * 8 = 96, and
    // 1000 stops at the last of 25 rows, 24 * 8 = 192.
    call_mouse_driver(MouseFunction::kPlaceCursor, {.cx = 100, .dx = 1000}, -1);
    r = call_mouse_driver(MouseFunction::kReadState, {}, -1);
    EXPECT_EQ(r.cx, 96);
    EXPECT_EQ(r.dx, 192);
}

// A terminal larger than the screen reports releases beyond it: the button must
// not stay down, or everything waiting for all buttons up would hang.
TEST_F(InputModel, ReleaseOffTheScreenLetsTheButtonUp) {
    mouse_event({MouseAction::kPress, 5, 6, kLeftButton});
    mouse_event({MouseAction::kRelease, 30, 90, kLeftButton});
    MouseRegisters r = call_mouse_driver(MouseFunction::kReadState, {}, -1);
    EXPECT_EQ(r.bx, 0);
    EXPECT_EQ(r.cx, 40);  // the pointer stays where it was last seen
    EXPECT_EQ(r.dx, 32);
    r = call_mouse_driver(MouseFunction::kReleaseCount, {.bx = 0}, -1);
    EXPECT_EQ(r.bx, 0);  // no release counted at a place off the screen
}

// The limit is in clock ticks, 18.2065 to the second: 18 ticks are about 988,658 microseconds of
// virtual time. A result of 0 means that the time ran out.
TEST_F(InputModel, WaitForKeyTimesOutOnTheVirtualClock) {
    auto t0 = hl::now();
    EXPECT_EQ(wait_for_key(18), 0);
    EXPECT_NEAR(static_cast<double>(hl::now() - t0), 18 / 18.2065 * 1e6, 1000);
}

// Plain keys give their character code, special keys kExtendedKeyBase plus the scan code, clicks
// kClickBase plus the number of clicks. A press released in another cell still counts as one
// click.
TEST_F(InputModel, WaitForKeyCodes) {
    struct Case {
        void (*script)();
        int code;
    };
    const Case cases[] = {
        {[] { hl::push_keys("x"); }, 'x'},
        {[] { hl::push_key(kF10); }, kExtendedKeyBase + 68},
        {[] { hl::push_key(kEnter); }, 13},
        {[] { hl::click(3, 4, 2); }, kClickBase + 2},
        {[] { hl::quick_click(3, 4); }, kClickBase + 1},  // press and release in one read
        {[] {
             hl::press(3, 4);
             hl::move(5, 5);
             hl::release(5, 5);
         },
         kClickBase + 1},
    };
    for (const Case& c : cases) {
        // The fixture sets up once for the whole test, so each case has to call this for a fresh
        // start.
        SetUp();
        c.script();
        EXPECT_EQ(wait_for_key(0), c.code);
        // The wait must use up the whole script, the button's release included, or the rest would
        // be taken for the next input.
        EXPECT_EQ(hl::pending_events(), 0u);
        EXPECT_EQ(mouse_buttons(), 0);
        EXPECT_FALSE(key_waiting());
    }
}

// The scripted click gives no code, so the wait runs through its 5 ticks and ends with 0.
TEST_F(InputModel, WaitForKeyIgnoresTheMouseWhenAbsent) {
    mouse_present = 0;
    hl::press(3, 4);
    hl::release(3, 4);
    EXPECT_EQ(wait_for_key(5), 0);
}

// A limit of 0 means to wait without end. With no events left that would hang, so the headless
// backend throws instead.
TEST_F(InputModel, WaitingWithNoScriptLeftStopsTheTest) {
    EXPECT_THROW(wait_for_key(0), hl::ScriptExhausted);
}

TEST_F(InputModel, WaitSecondsPassesVirtualTimeAndShowsTheScreen) {
    int shown = hl::presents();
    auto t0 = hl::now();
    wait_seconds(1.5f);
    // Exact equality holds because the clock is virtual and 1.5 has an exact float value.
    EXPECT_EQ(hl::now() - t0, 1'500'000);
    EXPECT_GT(hl::presents(), shown);
}

}  // namespace
