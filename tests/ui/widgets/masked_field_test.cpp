#include "ui/widgets/masked_field.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;

constexpr int kFg = 15;
constexpr int kBg = 1;
constexpr int kEditing = 0x71;  // background colour on the foreground, no blink
constexpr int kNormal = 0x1F;

class MaskeditTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        exit = 0;
    }

    std::string run(std::string value, const std::string& mask, int case_mode = 0, int pass = 0, int mode = 3) {
        platform::locate(5, 10);
        return ui::MASKEDIT(value, mask, case_mode, pass, mode, kFg, kBg, exit);
    }

    void keys(std::initializer_list<int> codes) {
        for (int k : codes) hl::push_key(k);
    }

    int exit = 0;
};

TEST_F(MaskeditTest, JobCodeShowsValueAndFirstKeyClears) {
    hl::push_keys("5");
    std::string value = "W92001";
    platform::locate(5, 10);
    EXPECT_THROW(ui::MASKEDIT(value, "!99999", 1, 0, 3, kFg, kBg, exit), hl::ScriptExhausted);
    EXPECT_EQ(row_text(5, 10, 15), "5     ");
    EXPECT_EQ(hl::attr_at(5, 10), kEditing);
    EXPECT_EQ(platform::cursor().col, 11);
    EXPECT_TRUE(platform::cursor().insert);  // overwrite: lines 0 to 6, a block

    SetUp();
    keys({13});
    EXPECT_EQ(run("W92001", "!99999"), "W92001");
    EXPECT_EQ(row_text(5, 10, 15), "W92001");
    EXPECT_EQ(hl::attr_at(5, 10), kNormal);
    EXPECT_FALSE(platform::cursor().visible);
    EXPECT_EQ(exit, 13);

    SetUp();
    hl::push_keys("5");
    keys({13});
    EXPECT_EQ(run("W92001", "!99999"), "5");
}

// Typed to the end, the cursor rests on the last character: Backspace takes
// that character, then the ones before it.
TEST_F(MaskeditTest, BackspaceOnAFullFieldTakesTheLastCharacter) {
    hl::push_keys("W92007");
    keys({8, 8, 13});
    EXPECT_EQ(run("", "!99999"), "W920");
    EXPECT_EQ(count_bells(), 0);
}

TEST_F(MaskeditTest, LetterInDigitPositionRingsTheBell) {
    keys({platform::kRight});
    hl::push_keys("A7");
    keys({13});
    EXPECT_EQ(run("W92001", "!99999"), "W72001");
    EXPECT_EQ(count_bells(), 1);
}

TEST_F(MaskeditTest, DateMaskSkipsSlashesAndRefusesTwoFirst) {
    hl::push_keys("21225");
    keys({13});
    EXPECT_EQ(run("01011993", "19/39/2999"), "1225");
    EXPECT_EQ(count_bells(), 1);
    EXPECT_EQ(row_text(5, 10, 19), "12/25/    ");
}

TEST_F(MaskeditTest, EditingKeys) {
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
        EXPECT_EQ(run("W92001", "!!!!!!!"), c.result) << "first key " << c.keys[0];
    }
}

TEST_F(MaskeditTest, EscRestoresAndEndsByMode) {
    hl::push_keys("X");
    keys({27, 13});
    EXPECT_EQ(run("W92001", "!99999", 0, 0, 0), "W92001");  // mode 0: Esc only restores
    EXPECT_EQ(exit, 13);

    SetUp();
    hl::push_keys("X");
    keys({27});
    EXPECT_EQ(run("W92001", "!99999", 0, 0, 1), "W92001");
    EXPECT_EQ(exit, 27);

    SetUp();
    hl::push_keys("X");
    keys({27});
    hl::push_keys("Y");
    keys({13});
    EXPECT_EQ(run("W92001", "!99999", 0, 0, 2), "Y");  // restored text is cleared again by the first key
}

TEST_F(MaskeditTest, TabAndExtendedKeysEndByModeAndPass) {
    struct Case {
        int pass, mode;
        std::vector<int> keys;
        int exit;
    } cases[] = {
        {0, 0, {9, 13}, 13},  {0, 2, {9}, 9},   {0, 3, {9}, 9},   {0, 1, {9, 13}, 13},
        {1, 0, {platform::kF1}, -59}, {1, 0, {platform::kUp}, -72}, {0, 0, {platform::kF1, 13}, 13},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) hl::push_key(k);
        run("ab", "!!!", 0, c.pass, c.mode);
        EXPECT_EQ(exit, c.exit) << "pass " << c.pass << " mode " << c.mode;
    }
}

TEST_F(MaskeditTest, CaseAndResultCleaning) {
    hl::push_keys("abc");
    keys({13});
    EXPECT_EQ(run("", "@@@", 1), "ABC");
    SetUp();
    hl::push_keys("ABC");
    keys({13});
    EXPECT_EQ(run("", "!!!", 2), "abc");
    SetUp();
    keys({13});
    EXPECT_EQ(run("a\xFF" "b", "!!!!"), "ab");
    SetUp();
    std::string value = "  AB  ";
    keys({13});
    platform::locate(5, 10);
    EXPECT_EQ(ui::MASKEDIT(value, "!!!!!!", 0, 0, 3, kFg, kBg, exit), "AB");
    EXPECT_EQ(value, "AB");
}

TEST_F(MaskeditTest, YesNoAndSexPositions) {
    hl::push_keys("xy");
    keys({13});
    EXPECT_EQ(run("N", "*"), "y");
    EXPECT_EQ(count_bells(), 1);
    SetUp();
    hl::push_keys("f");
    keys({13});
    EXPECT_EQ(run("M", "|"), "f");
}

TEST_F(MaskeditTest, CursorShapes) {
    keys({platform::kIns});
    EXPECT_THROW(run("ab", "!!!"), hl::ScriptExhausted);
    EXPECT_FALSE(platform::cursor().insert);  // insert mode: the thin cursor
    SetUp();
    EXPECT_THROW(run("ab", "!!~!"), hl::ScriptExhausted);
    EXPECT_TRUE(platform::cursor().insert);
    EXPECT_EQ(row_text(5, 10, 13), "ab  ");  // the "~" position holds nothing
}

}  // namespace
