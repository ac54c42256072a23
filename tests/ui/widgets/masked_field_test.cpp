/*
 * Runs the whole field editor: it draws at the cursor, reads scripted keys, and returns the
 * cleaned text while also writing it to value and the ending key to exit. Tests end the script
 * with a key that ends the field, or let it run dry to look at the field during editing. The field
 * options decide whether Esc, Tab and extended keys end the input, and refused keys are counted
 * through the bell. SetUp is called again between runs to clear screen, queue and exit.
 */
#include "ui/widgets/masked_field.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;

constexpr int kFg = 15;
constexpr int kBg = 1;
// Swapping the colours puts 15 in the background, where only three bits are left without blink: 15
// becomes 7, and with foreground 1 that gives 0x71.
constexpr int kEditing = 0x71;  // background colour on the foreground, no blink
// Background 1 times 16 plus foreground 15.
constexpr int kNormal = 0x1F;

class MaskedFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        // Cleared for each run, so an exit code from the run before cannot satisfy a check.
        exit = 0;
    }

    // The field at (5, 10) in the test's colours.
    std::string run(std::string value, widgets::MaskedField field) {
        // The field has no position of its own and starts where the cursor stands, so this must
        // come before the call.
        platform::locate(5, 10);
        // Replaces any colours given by the test, so tests using run only state the options they
        // are about.
        field.foreground = kFg;
        field.background = kBg;
        return widgets::edit_masked_field(field, value, exit);
    }

    void keys(std::initializer_list<int> codes) {
        for (int k : codes) hl::push_key(k);
    }

    int exit = 0;
};

TEST_F(MaskedFieldTest, JobCodeShowsValueAndFirstKeyClears) {
    hl::push_keys("5");
    std::string value = "W92001";
    platform::locate(5, 10);
    EXPECT_THROW(widgets::edit_masked_field({.mask = "!99999",
                                             .case_mode = widgets::CaseMode::kCapitals,
                                             .foreground = kFg,
                                             .background = kBg},
                                            value, exit),
                 hl::ScriptExhausted);
    // "5" has cleared the old value, and the other five positions show blanks in the editing
    // colours.
    EXPECT_EQ(row_text(5, 10, 15), "5     ");
    EXPECT_EQ(hl::attr_at(5, 10), kEditing);
    EXPECT_EQ(platform::cursor().col, 11);
    EXPECT_TRUE(platform::cursor().insert);  // overwrite: lines 0 to 6, a block

    SetUp();
    // Enter without typing keeps the value, puts the normal colours back and hides the cursor.
    keys({13});
    EXPECT_EQ(run("W92001", {.mask = "!99999"}), "W92001");
    EXPECT_EQ(row_text(5, 10, 15), "W92001");
    EXPECT_EQ(hl::attr_at(5, 10), kNormal);
    EXPECT_FALSE(platform::cursor().visible);
    EXPECT_EQ(exit, 13);

    SetUp();
    hl::push_keys("5");
    keys({13});
    // The five blanks behind "5" are cut from the result.
    EXPECT_EQ(run("W92001", {.mask = "!99999"}), "5");
}

// Typed to the end, the cursor rests on the last character: Backspace takes
// that character, then the ones before it.
TEST_F(MaskedFieldTest, BackspaceOnAFullFieldTakesTheLastCharacter) {
    hl::push_keys("W92007");
    // Six characters fill the mask and the cursor stays on the last. The two Backspaces take "7"
    // and "0", leaving "W920".
    keys({8, 8, 13});
    EXPECT_EQ(run("", {.mask = "!99999"}), "W920");
    EXPECT_EQ(count_bells(), 0);
}

TEST_F(MaskedFieldTest, LetterInDigitPositionRingsTheBell) {
    // Moving first keeps the value from being cleared. "A" is refused at position 1 and the cursor
    // stays, so "7" then replaces the "9".
    keys({platform::kRight});
    hl::push_keys("A7");
    keys({13});
    EXPECT_EQ(run("W92001", {.mask = "!99999"}), "W72001");
    EXPECT_EQ(count_bells(), 1);
}

TEST_F(MaskedFieldTest, DateMaskSkipsSlashesAndRefusesTwoFirst) {
    // The first "2" is refused with a bell and clears nothing; "1" then clears the date and "225"
    // follows. The result has neither slashes nor the blanks of the missing year.
    hl::push_keys("21225");
    keys({13});
    EXPECT_EQ(run("01011993", {.mask = "19/39/2999"}), "1225");
    EXPECT_EQ(count_bells(), 1);
    EXPECT_EQ(row_text(5, 10, 19), "12/25/    ");
}

TEST_F(MaskedFieldTest, EditingKeys) {
    // The mask has seven positions for a six-character value, leaving one free to append or insert
    // into. In the last case two moves right and one left end at position 1, so "Q" replaces the
    // "9".
    struct Case {
        std::vector<int> keys;
        const char* result;
    } cases[] = {
        {{platform::kCtrlEnd}, ""},
        {{platform::kRight, platform::kDel}, "W2001"},
        {{platform::kEnd, 'X'}, "W92001X"},
        {{platform::kRight, platform::kIns, 'Z'}, "WZ92001"},
        {{platform::kEnd, 8, 8}, "W9200"},
        {{platform::kHome, 8}, "W92001"},
        {{platform::kRight, platform::kRight, platform::kLeft, 'Q'}, "WQ2001"},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        keys({13});
        EXPECT_EQ(run("W92001", {.mask = "!!!!!!!"}), c.result) << "first key " << c.keys[0];
    }
}

TEST_F(MaskedFieldTest, EscRestoresAndEndsWhenAsked) {
    // "X" clears the field first, so getting "W92001" back shows that Esc restores the starting
    // value and not just the last cell.
    hl::push_keys("X");
    keys({27, 13});
    EXPECT_EQ(run("W92001", {.mask = "!99999", .esc_ends = false, .tab_ends = false}),
              "W92001");  // Esc only restores
    EXPECT_EQ(exit, 13);

    SetUp();
    hl::push_keys("X");
    keys({27});
    EXPECT_EQ(run("W92001", {.mask = "!99999", .esc_ends = true, .tab_ends = false}), "W92001");
    EXPECT_EQ(exit, 27);

    SetUp();
    // With only tab_ends set, Esc restores and editing goes on. "Y" then clears the field as a
    // first key would, which gives "Y" and not "Y92001".
    hl::push_keys("X");
    keys({27});
    hl::push_keys("Y");
    keys({13});
    EXPECT_EQ(run("W92001", {.mask = "!99999", .esc_ends = false, .tab_ends = true}),
              "Y");  // restored text is cleared again by the first key
}

TEST_F(MaskedFieldTest, TabAndExtendedKeysEndWhenAsked) {
    // A key that should be ignored is followed by Enter, so exit is 13. Tab ends the field only
    // where tab_ends is set, whatever esc_ends says, and an extended key reports its scan code as
    // a negative number: -59 for F1, -72 for Up.
    struct Case {
        bool extended_keys_end, esc_ends, tab_ends;
        std::vector<int> keys;
        int exit;
    } cases[] = {
        {false, false, false, {9, 13}, 13},
        {false, false, true, {9}, 9},
        {false, true, true, {9}, 9},
        {false, true, false, {9, 13}, 13},
        {true, false, false, {platform::kF1}, -59},
        {true, false, false, {platform::kUp}, -72},
        {false, false, false, {platform::kF1, 13}, 13},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        run("ab", {.mask = "!!!",
                   .extended_keys_end = c.extended_keys_end,
                   .esc_ends = c.esc_ends,
                   .tab_ends = c.tab_ends});
        EXPECT_EQ(exit, c.exit) << "extended " << c.extended_keys_end << " esc " << c.esc_ends << " tab "
                                << c.tab_ends;
    }
}

TEST_F(MaskedFieldTest, CaseAndResultCleaning) {
    // The case is changed on the way in, so small letters come out as capitals, and the other way
    // round below.
    hl::push_keys("abc");
    keys({13});
    EXPECT_EQ(run("", {.mask = "@@@", .case_mode = widgets::CaseMode::kCapitals}), "ABC");
    SetUp();
    hl::push_keys("ABC");
    keys({13});
    EXPECT_EQ(run("", {.mask = "!!!", .case_mode = widgets::CaseMode::kSmall}), "abc");
    SetUp();
    keys({13});
    // Character 255 is removed from inside the result. The literal is split because "b" would
    // otherwise belong to the hexadecimal escape.
    EXPECT_EQ(run("a\xFF"
                  "b",
                  {.mask = "!!!!"}),
              "ab");
    SetUp();
    // Calls the editor directly because run works on its own copy of value, and this test also
    // checks that the caller's string is changed. Blanks are cut at both ends.
    std::string value = "  AB  ";
    keys({13});
    platform::locate(5, 10);
    EXPECT_EQ(
        widgets::edit_masked_field({.mask = "!!!!!!", .foreground = kFg, .background = kBg}, value, exit),
        "AB");
    EXPECT_EQ(value, "AB");
}

TEST_F(MaskedFieldTest, YesNoAndSexPositions) {
    // "x" is refused with a bell, then "y" replaces "N". With no case mode given it stays a small
    // letter.
    hl::push_keys("xy");
    keys({13});
    EXPECT_EQ(run("N", {.mask = "*"}), "y");
    EXPECT_EQ(count_bells(), 1);
    SetUp();
    hl::push_keys("f");
    keys({13});
    EXPECT_EQ(run("M", {.mask = "|"}), "f");
}

TEST_F(MaskedFieldTest, CursorShapes) {
    // The cursor's insert flag describes its shape and is true while overwriting, so switching to
    // insert mode with Ins turns it false.
    keys({platform::kIns});
    EXPECT_THROW(run("ab", {.mask = "!!!"}), hl::ScriptExhausted);
    EXPECT_FALSE(platform::cursor().insert);  // insert mode: the thin cursor
    SetUp();
    // The value fills the first two positions; the third is "~", which accepts no key and shows as
    // a blank.
    EXPECT_THROW(run("ab", {.mask = "!!~!"}), hl::ScriptExhausted);
    EXPECT_TRUE(platform::cursor().insert);
    EXPECT_EQ(row_text(5, 10, 13), "ab  ");  // the "~" position holds nothing
}

}  // namespace
