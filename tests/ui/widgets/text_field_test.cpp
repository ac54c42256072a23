#include "ui/widgets/text_field.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/widgets/exit_key.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/keys.h"
#include "ui/platform/mouse.h"

namespace {

using namespace dialog_test;

constexpr int kEdit = 0x70;
constexpr int kExit = 0x1E;

class GetfieldTest : public ::testing::Test {
protected:
    void SetUp() override { hl::reset(); }

    // Field at row 5, column 10, fill "." (250 would do as well), insert
    // cursor from line 0, overwrite cursor from line 6.
    void run(const std::string& type, int length, const std::string& in, int start_mode) {
        ui::GETFIELD(5, 10, length, type, '.', kEdit, kExit, start_mode, 0, 6, mouse, 1, in, out, exit_key);
    }

    int beeps() const { return count_tones(700); }

    std::int16_t mouse = -1;
    std::string out;
    std::string exit_key = "unchanged";
};

TEST_F(GetfieldTest, TypeLettersFilterKeys) {
    struct Case {
        const char* type;
        const char* keys;
        const char* text;
        int beeps;
    } cases[] = {
        {"I", "a5", "5", 1},       {"i", "12x", "12", 1},     {"W", "-5-", "-5", 1},
        {"w", "5-", "5", 1},       {"F", "-1.5", "-1.5", 0},  {"f", "1-", "1", 1},
        {"A", "ab-1 ?", "AB-1 ", 1}, {"a", "aB?", "aB", 1},   {"B", "a1b", "ab", 1},
        {"b", "Z-", "Z", 1},       {"YN", "yNx", "yN", 1},    {"yn", "nY1", "nY", 1},
        {"X", "ab?", "AB?", 0},    {"x", "ab?", "ab?", 0},    {"", "a\x01", "a\x01", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        hl::push_keys(c.keys);
        hl::push_key(13);
        run(c.type, 10, "", 1);
        EXPECT_EQ(out, c.text) << "type " << c.type;
        EXPECT_EQ(beeps(), c.beeps) << "type " << c.type;
        EXPECT_EQ(exit_key, "\r");
    }
}

TEST_F(GetfieldTest, MinusOnlyFirstAndOnce) {
    hl::push_key(platform::kHome);
    hl::push_keys("-");
    hl::push_key(13);
    run("W", 5, "-12", 1);  // the text already begins with "-"
    EXPECT_EQ(out, "-12");
    EXPECT_EQ(beeps(), 1);
}

TEST_F(GetfieldTest, InsertAndOverwriteModes) {
    struct Case {
        int start_mode;
        std::vector<int> keys;
        const char* text;
    } cases[] = {
        {0, {'X'}, "Xbc"},
        {1, {'d'}, "abcd"},
        {1, {platform::kHome, 'X'}, "Xabc"},
        {0, {platform::kIns, 'Z'}, "Zabc"},
        {0, {platform::kEnd, 'd'}, "abcd"},
        {0, {platform::kRight, platform::kDel}, "ac"},
        {1, {8, 8}, "a"},
        {1, {platform::kLeft, platform::kLeft, platform::kLeft, platform::kLeft, 8}, "abc"},  // beep at the start
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        hl::push_key(13);
        run("x", 10, "abc", c.start_mode);
        EXPECT_EQ(out, c.text) << "mode " << c.start_mode << " first key " << c.keys[0];
    }
    EXPECT_EQ(beeps(), 1);
}

TEST_F(GetfieldTest, LengthCutsAndLimits) {
    hl::push_keys("d");
    hl::push_key(13);
    run("x", 3, "abcdef", 1);
    EXPECT_EQ(out, "abc");  // insert refused when the text is full
    EXPECT_EQ(beeps(), 1);
    struct Case {
        int start_mode;
        std::vector<int> keys;
        const char* text;
        int beeps;
    } cases[] = {
        {0, {platform::kEnd, 'Z'}, "abZ", 0},                   // End stays inside the field
        {0, {platform::kEnd, platform::kRight, 'Z'}, "abc", 1},  // Right goes past the text
        {0, {'x', 'y', 'z', 'Q'}, "xyz", 1},                    // typing beyond the length
        {1, {8}, "ab", 0},                                      // insert starts after the text
        {0, {'x', 'y', 'z', 8}, "xy", 0},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        hl::push_key(13);
        run("x", 3, "abc", c.start_mode);
        EXPECT_EQ(out, c.text) << "mode " << c.start_mode << " keys " << c.keys.size();
        EXPECT_EQ(beeps(), c.beeps) << "mode " << c.start_mode << " keys " << c.keys.size();
    }
}

TEST_F(GetfieldTest, ZeroLengthOnlyWaitsForAnExit) {
    hl::push_keys("ab");
    hl::push_key(9);
    run("x", 0, "abc", 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(exit_key, "\t");
    EXPECT_EQ(beeps(), 2);
    SetUp();
    hl::click(3, 4);
    run("x", 0, "", 0);
    EXPECT_EQ(exit_key, "3:4");
    SetUp();
    hl::push_key(platform::kF3);
    run("x", 0, "", 0);
    EXPECT_EQ(exit_key, std::string(1, 61));
}

TEST_F(GetfieldTest, ExitKeysDecodeWithParseek) {
    struct Case {
        int key;
        int code;
    } cases[] = {{13, 13}, {9, 9}, {27, 27}, {platform::kShiftTab, -15}, {platform::kUp, -72},
                 {platform::kF1, -59}, {platform::kF10, -68}, {platform::kPgDn, -81}};
    for (const Case& c : cases) {
        SetUp();
        hl::push_key(c.key);
        run("x", 5, "ab", 1);
        int row = 0, col = 0;
        EXPECT_EQ(ui::PARSEEK(exit_key, row, col), c.code) << c.key;
        EXPECT_EQ(out, "ab");
    }
}

TEST_F(GetfieldTest, ReleaseOfLeftButtonEndsWithRowAndColumn) {
    hl::push_keys("x");
    hl::press(12, 40);
    hl::release(12, 40);
    run("x", 5, "", 1);
    EXPECT_EQ(exit_key, "12:40");
    EXPECT_EQ(out, "x");
    int row = 0, col = 0;
    EXPECT_EQ(ui::PARSEEK(exit_key, row, col), -1);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 40);
    EXPECT_TRUE(platform::mouse_cursor_visible());
}

TEST_F(GetfieldTest, ReleaseBeforeTheFieldIsForgotten) {
    hl::click(2, 2);
    ui::GETFIELD(5, 10, 5, "x", '.', kEdit, kExit, 1, 0, 6, mouse, 1, "", out, exit_key);
    EXPECT_EQ(exit_key, "2:2");  // a click while editing is taken
    SetUp();
    std::int16_t no_mouse = 0;
    hl::click(2, 2);
    hl::push_key(13);
    ui::GETFIELD(5, 10, 5, "x", '.', kEdit, kExit, 1, 0, 6, no_mouse, 1, "", out, exit_key);
    EXPECT_EQ(exit_key, "\r");  // no mouse: clicks are not seen
}

TEST_F(GetfieldTest, AltEndsAtOnceLeavingTheExitKey) {
    hl::push_keys("ab");
    hl::push_alt('f');
    hl::push_keys("c");
    run("x", 5, "", 1);
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(exit_key, "unchanged");
    EXPECT_TRUE(platform::key_waiting());  // the Alt key is left for the menu bar
    EXPECT_EQ(hl::pending_events(), 1u);
    SetUp();
    hl::push_alt('f');
    run("x", 5, "pq", 1);
    EXPECT_EQ(exit_key, "unchanged");
    EXPECT_EQ(out, "pq");
}

TEST_F(GetfieldTest, DrawsFillWhileEditingAndExitColoursAfter) {
    hl::push_keys("ab");
    EXPECT_THROW(run("x", 5, "", 0), hl::ScriptExhausted);
    EXPECT_EQ(row_text(5, 10, 14), "ab...");
    EXPECT_EQ(hl::attr_at(5, 14), kEdit);
    EXPECT_EQ(platform::cursor().col, 12);
    EXPECT_FALSE(platform::cursor().insert);  // overwrite: underline
    SetUp();
    hl::push_keys("ab");
    hl::push_key(13);
    run("x", 5, "", 1);
    EXPECT_EQ(row_text(5, 10, 14), "ab   ");
    EXPECT_EQ(hl::attr_at(5, 10), kExit);
    EXPECT_EQ(hl::attr_at(5, 12), kEdit);
    EXPECT_FALSE(platform::cursor().visible);
}

TEST_F(GetfieldTest, StartDrawsTextOverBlanksAndInsertCursorAfterIt) {
    EXPECT_THROW(run("x", 6, "abc", 1), hl::ScriptExhausted);
    EXPECT_EQ(row_text(5, 10, 15), "abc   ");
    EXPECT_EQ(platform::cursor().col, 13);
    EXPECT_TRUE(platform::cursor().insert);
    SetUp();
    EXPECT_THROW(run("x", 4, "", 1), hl::ScriptExhausted);
    EXPECT_EQ(row_text(5, 10, 13), "....");
}

}  // namespace
