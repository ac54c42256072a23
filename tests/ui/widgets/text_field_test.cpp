/*
 * Runs the one-line text editor on scripted keys and mouse events and checks the returned text,
 * the exit key, the refusal beeps and the screen. Events are queued before run(), because the
 * editor reads them until one ends the field; a script that runs out first throws
 * hl::ScriptExhausted, which some tests use to look at a field still being edited. run() leaves
 * its results in the fixture. Tests that loop over cases call SetUp() again for each one, which
 * resets the headless platform but not the fixture's own members.
 */
#include "ui/widgets/text_field.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"
#include "ui/widgets/exit_key.h"

namespace {

using namespace dialog_test;

constexpr int kEdit = 0x70;
constexpr int kExit = 0x1E;

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override { hl::reset(); }

    // Field at row 5, column 10, fill "." (250 would do as well), insert
    // cursor from line 0, overwrite cursor from line 6.
    void run(const std::string& type, int length, const std::string& in, bool insert) {
        out = widgets::edit_text_field({.row = 5,
                                        .column = 10,
                                        .length = length,
                                        .type = type,
                                        .fill = '.',
                                        .edit_attr = kEdit,
                                        .exit_attr = kExit,
                                        .insert = insert,
                                        .insert_cursor = 0,
                                        .overwrite_cursor = 6,
                                        .mouse = mouse,
                                        .beep = true,
                                        .arrows_end = arrows_end,
                                        .text = in},
                                       exit_key);
    }

    int beeps() const { return count_tones(700); }

    // With -1 the field sees the mouse and with 0 it ignores clicks. SetUp() does not put this
    // back.
    std::int16_t mouse = -1;
    bool arrows_end = false;
    std::string out;
    // A marker that shows whether the editor wrote an exit key at all.
    std::string exit_key = "unchanged";
};

// A refused key is dropped with one beep and typing goes on: type "A" turns "ab-1 ?" into "AB-1 "
// and beeps for the "?" alone. "A" and "X" capitalise what is typed, while "a" and "x" keep it.
// The empty type takes even the control character 1.
TEST_F(TextFieldTest, TypeLettersFilterKeys) {
    struct Case {
        const char* type;
        const char* keys;
        const char* text;
        int beeps;
    } cases[] = {
        {"I", "a5", "5", 1},      {"i", "12x", "12", 1},  {"W", "-5-", "-5", 1},       {"w", "5-", "5", 1},
        {"F", "-1.5", "-1.5", 0}, {"f", "1-", "1", 1},    {"A", "ab-1 ?", "AB-1 ", 1}, {"a", "aB?", "aB", 1},
        {"B", "a1b", "ab", 1},    {"b", "Z-", "Z", 1},    {"YN", "yNx", "yN", 1},      {"yn", "nY1", "nY", 1},
        {"X", "ab?", "AB?", 0},   {"x", "ab?", "ab?", 0}, {"", "a\x01", "a\x01", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        hl::push_keys(c.keys);
        hl::push_key(13);
        run(c.type, 10, "", true);
        EXPECT_EQ(out, c.text) << "type " << c.type;
        EXPECT_EQ(beeps(), c.beeps) << "type " << c.type;
        EXPECT_EQ(exit_key, "\r");
    }
}

// Home puts the insert cursor in front of the existing minus, so the new one would come first in
// the text, yet it is refused as a second one.
TEST_F(TextFieldTest, MinusOnlyFirstAndOnce) {
    hl::push_key(platform::kHome);
    hl::push_keys("-");
    hl::push_key(13);
    run("W", 5, "-12", true);  // the text already begins with "-"
    EXPECT_EQ(out, "-12");
    EXPECT_EQ(beeps(), 1);
}

// Overwriting starts on the first character and inserting after the last. Ins switches the mode
// without moving the cursor, which is why Z lands before the "a".
TEST_F(TextFieldTest, InsertAndOverwriteModes) {
    struct Case {
        bool insert;
        std::vector<int> keys;
        const char* text;
    } cases[] = {
        {false, {'X'}, "Xbc"},
        {true, {'d'}, "abcd"},
        {true, {platform::kHome, 'X'}, "Xabc"},
        {false, {platform::kIns, 'Z'}, "Zabc"},
        {false, {platform::kEnd, 'd'}, "abcd"},
        {false, {platform::kRight, platform::kDel}, "ac"},
        {true, {8, 8}, "a"},
        {true,
         {platform::kLeft, platform::kLeft, platform::kLeft, platform::kLeft, 8},
         "abc"},  // beep at the start
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        hl::push_key(13);
        run("x", 10, "abc", c.insert);
        EXPECT_EQ(out, c.text) << "insert " << c.insert << " first key " << c.keys[0];
    }
    // SetUp() cleared the earlier tones, so this counts the last case alone: three Lefts reach the
    // start, and the fourth and the backspace give one beep between them.
    EXPECT_EQ(beeps(), 1);
}

TEST_F(TextFieldTest, LengthCutsAndLimits) {
    hl::push_keys("d");
    hl::push_key(13);
    run("x", 3, "abcdef", true);
    EXPECT_EQ(out, "abc");  // insert refused when the text is full
    EXPECT_EQ(beeps(), 1);
    // In a full field of three, End rests on the "c", so Z replaces it. One Right more puts the
    // cursor behind the "c", where Z is refused. Typing x, y, z ends there too: Q is refused, but
    // a backspace removes the "z".
    struct Case {
        bool insert;
        std::vector<int> keys;
        const char* text;
        int beeps;
    } cases[] = {
        {false, {platform::kEnd, 'Z'}, "abZ", 0},                    // End stays inside the field
        {false, {platform::kEnd, platform::kRight, 'Z'}, "abc", 1},  // Right goes past the text
        {false, {'x', 'y', 'z', 'Q'}, "xyz", 1},                     // typing beyond the length
        {true, {8}, "ab", 0},                                        // insert starts after the text
        {false, {'x', 'y', 'z', 8}, "xy", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        hl::push_key(13);
        run("x", 3, "abc", c.insert);
        EXPECT_EQ(out, c.text) << "insert " << c.insert << " keys " << c.keys.size();
        EXPECT_EQ(beeps(), c.beeps) << "insert " << c.insert << " keys " << c.keys.size();
    }
}

TEST_F(TextFieldTest, ZeroLengthOnlyWaitsForAnExit) {
    hl::push_keys("ab");
    hl::push_key(9);
    run("x", 0, "abc", true);
    EXPECT_EQ(out, "");
    EXPECT_EQ(exit_key, "\t");
    EXPECT_EQ(beeps(), 2);
    SetUp();
    hl::click(3, 4);
    run("x", 0, "", false);
    EXPECT_EQ(exit_key, "3:4");
    SetUp();
    hl::push_key(platform::kF3);
    run("x", 0, "", false);
    EXPECT_EQ(exit_key, std::string(1, 61));
}

// "K" and "M" are the characters 75 and 77, the scan codes of Left and Right. Home does not end
// the field even with arrows_end set, and F3 ends it without.
TEST_F(TextFieldTest, ArrowsEndAFieldThatAsksForIt) {
    struct Case {
        int key;
        bool arrows_end;
        const char* exit_key;  // "" when the key only moves the cursor
    } cases[] = {{platform::kLeft, true, "K"},  {platform::kRight, true, "M"}, {platform::kLeft, false, ""},
                 {platform::kRight, false, ""}, {platform::kHome, true, ""},   {platform::kF3, false, "="}};
    for (const Case& c : cases) {
        SetUp();
        arrows_end = c.arrows_end;
        hl::push_key(c.key);
        // A key that does not end the field leaves the editor waiting for more, so the empty
        // script throws.
        if (*c.exit_key == '\0') {
            EXPECT_THROW(run("x", 0, "", false), hl::ScriptExhausted) << c.key;
        } else {
            run("x", 0, "", false);
            EXPECT_EQ(exit_key, c.exit_key) << c.key;
        }
        EXPECT_EQ(beeps(), 0) << c.key;
    }
}

TEST_F(TextFieldTest, ExitKeysDecodeWithParseek) {
    struct Case {
        int key;
        int code;
    } cases[] = {{13, 13},
                 {9, 9},
                 {27, 27},
                 {platform::kShiftTab, -15},
                 {platform::kUp, -72},
                 {platform::kF1, -59},
                 {platform::kF10, -68},
                 {platform::kPgDn, -81}};
    for (const Case& c : cases) {
        SetUp();
        hl::push_key(c.key);
        run("x", 5, "ab", true);
        int row = 0, col = 0;
        EXPECT_EQ(widgets::decode_exit_key(exit_key, row, col), c.code) << c.key;
        // Each of these exits, Esc included, returns the text; a caller that wants Esc to discard
        // it must do so itself.
        EXPECT_EQ(out, "ab");
    }
}

TEST_F(TextFieldTest, ReleaseOfLeftButtonEndsWithRowAndColumn) {
    hl::push_keys("x");
    hl::press(12, 40);
    hl::release(12, 40);
    run("x", 5, "", true);
    EXPECT_EQ(exit_key, "12:40");
    EXPECT_EQ(out, "x");
    int row = 0, col = 0;
    EXPECT_EQ(widgets::decode_exit_key(exit_key, row, col), -1);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 40);
    EXPECT_TRUE(platform::mouse_cursor_visible());
}

TEST_F(TextFieldTest, ReleaseBeforeTheFieldIsForgotten) {
    hl::click(2, 2);
    run("x", 5, "", true);
    EXPECT_EQ(exit_key, "2:2");  // a click while editing is taken
    SetUp();
    // exit_key still holds "2:2" from the first run, so the "\r" below proves that Enter ended
    // this one.
    mouse = 0;
    hl::click(2, 2);
    hl::push_key(13);
    run("x", 5, "", true);
    EXPECT_EQ(exit_key, "\r");  // no mouse: clicks are not seen
}

// Alt returns what was typed so far and writes no exit key, so a caller has to look at the waiting
// key to learn why the field ended. The "c" queued after it does not reach the text.
TEST_F(TextFieldTest, AltEndsAtOnceLeavingTheExitKey) {
    hl::push_keys("ab");
    hl::push_alt('f');
    hl::push_keys("c");
    run("x", 5, "", true);
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(exit_key, "unchanged");
    EXPECT_TRUE(platform::key_waiting());  // the Alt key is left for the menu bar
    EXPECT_EQ(hl::pending_events(), 1u);
    SetUp();
    hl::push_alt('f');
    run("x", 5, "pq", true);
    EXPECT_EQ(exit_key, "unchanged");
    EXPECT_EQ(out, "pq");
}

TEST_F(TextFieldTest, DrawsFillWhileEditingAndExitColoursAfter) {
    hl::push_keys("ab");
    EXPECT_THROW(run("x", 5, "", false), hl::ScriptExhausted);
    EXPECT_EQ(row_text(5, 10, 14), "ab...");
    EXPECT_EQ(hl::attr_at(5, 14), kEdit);
    EXPECT_EQ(platform::cursor().col, 12);
    EXPECT_FALSE(platform::cursor().insert);  // overwrite: underline
    SetUp();
    hl::push_keys("ab");
    hl::push_key(13);
    run("x", 5, "", true);
    // On exit the fill gives way to blanks and the text takes the exit colour: column 10 changes,
    // while column 12, just behind the "b", keeps the editing colour.
    EXPECT_EQ(row_text(5, 10, 14), "ab   ");
    EXPECT_EQ(hl::attr_at(5, 10), kExit);
    EXPECT_EQ(hl::attr_at(5, 12), kEdit);
    EXPECT_FALSE(platform::cursor().visible);
}

// Before any key is typed, blanks follow a preset text; the fill shows when the field starts
// empty.
TEST_F(TextFieldTest, StartDrawsTextOverBlanksAndInsertCursorAfterIt) {
    EXPECT_THROW(run("x", 6, "abc", true), hl::ScriptExhausted);
    EXPECT_EQ(row_text(5, 10, 15), "abc   ");
    EXPECT_EQ(platform::cursor().col, 13);
    EXPECT_TRUE(platform::cursor().insert);
    SetUp();
    EXPECT_THROW(run("x", 4, "", true), hl::ScriptExhausted);
    EXPECT_EQ(row_text(5, 10, 13), "....");
}

}  // namespace
