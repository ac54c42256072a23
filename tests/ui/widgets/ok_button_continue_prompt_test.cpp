/*
 * Drives two small prompts headless: an Ok button that waits for a key or a click, and a flashing
 * line that waits for Enter or Esc. The button tests script all input beforehand and check the
 * drawing, the clean-up and the tones for clicks that miss. The flashing prompt needs time to pass
 * while no input is there, so its tests replace the backend's wait with one that moves the clock
 * and records the colours.
 */
#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"
#include "ui/widgets/continue_prompt.h"
#include "ui/widgets/ok_button.h"

namespace {

using namespace dialog_test;

class OkButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        // Only row 9 is coloured: a button on row 10 takes its colours from the row above.
        for (int col = 1; col <= 80; ++col) platform::cell(9, col).attr = 0x1E;
    }
    std::int16_t mouse = -1;
};

TEST_F(OkButtonTest, DrawsInSwappedColoursAndWaitsForItsKeys) {
    widgets::OkButton button{.row = 10, .column = 40, .mouse = mouse};
    hl::push_keys("x");
    // The x doesn't end the wait, so the script runs out and the button is left drawn for the
    // checks below.
    EXPECT_THROW(widgets::wait_for_ok_button(button), hl::ScriptExhausted);
    EXPECT_EQ(row_text(10, 37, 42), "« Ok »");
    EXPECT_EQ(hl::attr_at(10, 37), 0x61);
    // The O is the hot letter: the swapped colour 0x61 with the bright bit added.
    EXPECT_EQ(hl::attr_at(10, 39), 0x69);
    EXPECT_EQ(platform::cursor().col, 39);
    EXPECT_TRUE(platform::cursor().visible);
    EXPECT_TRUE(platform::mouse_cursor_visible());
    for (int key : {13, 27, int{'O'}, int{'o'}}) {
        SetUp();
        hl::push_keys("x");
        hl::push_key(key);
        widgets::wait_for_ok_button(button);
        EXPECT_EQ(hl::pending_events(), 0u);
        EXPECT_EQ(row_text(10, 37, 42), "      ");
        EXPECT_EQ(hl::attr_at(10, 37), 0x1E);
        EXPECT_FALSE(platform::mouse_cursor_visible());
        EXPECT_FALSE(platform::cursor().visible) << "no text cursor left on the screen after it";
    }
}

TEST_F(OkButtonTest, ClickOnTheButtonEndsElsewhereTones) {
    widgets::OkButton button{.row = 10, .column = 40, .mouse = mouse};
    // The button covers columns 37 to 42 of row 10, so this click falls one column short and the
    // next one row too low; the third hits its last cell.
    hl::click(10, 36);
    hl::click(11, 40);
    hl::click(10, 42);
    widgets::wait_for_ok_button(button);
    EXPECT_EQ(count_tones(1024), 2);
}

TEST_F(OkButtonTest, ClampsRowAndColumn) {
    widgets::OkButton button{.row = 1, .column = 1, .mouse = mouse};
    hl::push_key(13);
    widgets::wait_for_ok_button(button);
    // The button needs a row above it for its colours and three columns to the left of its own,
    // hence 2 and 4 as the least values, written back to the caller.
    EXPECT_EQ(button.row, 2);
    EXPECT_EQ(button.column, 4);
}

// A backend over the headless one that lets the clock run to each deadline
// while the script is empty, noting the prompt's colour, then presses a key.
struct FlashRecorder {
    static inline std::vector<int> attrs;
    static inline std::vector<std::int64_t> times;
    static inline std::string final_key;
    static void wait_input(std::int64_t deadline) {
        // Scripted keys are used up first, so nothing is recorded until the prompt really waits.
        if (hl::pending_events() > 0) return hl::backend().wait_input(deadline);
        attrs.push_back(hl::attr_at(24, 64));
        times.push_back(hl::now());
        // The fourth wait ends the prompt, after two full changes of colour.
        if (attrs.size() == 4) return platform::push_key(final_key);
        hl::advance(deadline - hl::now());
    }
};

class ContinuePromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        FlashRecorder::attrs.clear();
        FlashRecorder::times.clear();
        backend = hl::backend();
        // Only the wait is replaced; the rest of the headless backend stays in use.
        backend.wait_input = FlashRecorder::wait_input;
        platform::install_backend(backend);
    }
    void TearDown() override { hl::reset(); }
    platform::Backend backend{};
};

TEST_F(ContinuePromptTest, FlashesEveryEightTenthsAndTakesOnlyEnterOrEsc) {
    // None of these four keys may end the prompt, or no wait would be recorded.
    hl::push_keys("xy ");
    hl::push_key(platform::kF1);
    FlashRecorder::final_key = "\x1B";
    EXPECT_FALSE(widgets::continue_or_cancel());
    EXPECT_EQ(FlashRecorder::attrs, (std::vector<int>{0x31, 0x3B, 0x31, 0x3B}));
    // The colour is noted as each wait begins, so the first entry is at 0 and the others follow
    // 800,000 microseconds apart.
    EXPECT_EQ(FlashRecorder::times, (std::vector<std::int64_t>{0, 800'000, 1'600'000, 2'400'000}));
    EXPECT_EQ(row_text(24, 64, 80), "◄─┘Enter    Esc  ");
    EXPECT_EQ(row_text(25, 64, 80), "Continue   Cancel");
    EXPECT_EQ(hl::attr_at(25, 64), 0x07);
    // Also empties the records: with four old entries the count would go on at 5 and never meet
    // the 4 that presses the final key.
    SetUp();
    FlashRecorder::final_key = "\r";
    EXPECT_TRUE(widgets::continue_or_cancel());
}

}  // namespace
