/*
 * Types into a numeric field on row 5 and checks the formatted text on the screen, the plain
 * number returned and the key that ended the edit. The picture sets the width, decimals, grouping
 * and sign place on the screen; the result has no padding or grouping. The last tests cover
 * numbers too wide for their picture, first through fitted_number alone and then in the editor.
 */
#include "ui/widgets/number_field.h"

#include <gtest/gtest.h>

#include "dialog_screen.h"
#include "ui/widgets/fitted_number.h"
#include "ui/platform/keys.h"

namespace {

using namespace dialog_test;

class NumberFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::reset();
        // Gives the field colours of its own, to be reversed during the edit and put back
        // afterwards.
        for (int col = 10; col <= 30; ++col) platform::cell(5, col).attr = 0x1E;
    }
    std::string run(const std::string& picture, const std::string& value) {
        return widgets::edit_number_field({.row = 5, .column = 10, .picture = picture, .value = value}, exit);
    }
    int exit = 0;
};

TEST_F(NumberFieldTest, TypesLikeACalculator) {
    const struct {
        const char* keys;
        const char* shown;
        int cursor;
    } steps[] = {
        {"1", "      1.00", 16},    {"12", "     12.00", 16},    {"12.", "     12.00", 16},
        {"12.3", "     12.30", 18}, {"12.34", "     12.34", 19},
    };
    for (const auto& s : steps) {
        SetUp();
        hl::push_keys(s.keys);
        // Without an ending key the script runs dry inside the edit, which leaves the field on the
        // screen as it looks while editing.
        EXPECT_THROW(run("#######.##", ""), hl::ScriptExhausted);
        EXPECT_EQ(row_text(5, 10, 19), s.shown) << s.keys;
        // 0x1E with its colours swapped and the bright bit dropped.
        EXPECT_EQ(hl::attr_at(5, 10), 0x61) << "reversed while editing";
        EXPECT_EQ(platform::cursor().col, s.cursor) << s.keys;
    }
    const struct {
        const char* keys;
        const char* result;
    } results[] = {{"1", "1"}, {"12", "12"}, {"12.3", "12.3"}, {"", "0"}};
    for (const auto& r : results) {
        SetUp();
        hl::push_keys(r.keys);
        hl::push_key(13);
        EXPECT_EQ(run("#######.##", ""), r.result);
        EXPECT_EQ(exit, 13);
        EXPECT_EQ(hl::attr_at(5, 10), 0x1E) << "own colours afterwards";
    }
}

TEST_F(NumberFieldTest, RefusedKeysGiveTheTone) {
    hl::push_keys("12.345.-x");
    hl::push_key(13);
    EXPECT_EQ(run("#######.##", ""), "12.34");
    // Refused are the third decimal 5, the second point, the minus, as this picture has no sign
    // place, and the x.
    EXPECT_EQ(count_tones(1024), 4);
}

TEST_F(NumberFieldTest, StartValueAndSign) {
    hl::push_keys("5");
    hl::push_key(13);
    // Typing goes on from the start value: 5 is added after 1234 instead of replacing it.
    EXPECT_EQ(run("###,###,###.##", "1234"), "12345");
    EXPECT_EQ(row_text(5, 10, 23), "     12,345.00");
    SetUp();
    hl::push_keys("-");
    hl::push_key(13);
    EXPECT_EQ(run("####.##-", "12.5"), "-12.5");
    EXPECT_EQ(row_text(5, 10, 17), "  12.50-");
    SetUp();
    hl::push_key(13);
    EXPECT_EQ(run("####.##-", "12.5"), "12.5");
    EXPECT_EQ(row_text(5, 10, 17), "  12.50 ");
}

TEST_F(NumberFieldTest, EndingKeys) {
    const struct {
        int key;
        // Extended keys come back as negative scan codes, and + ends the edit instead of being
        // refused.
        int exit;
    } cases[] = {{13, 13}, {'+', 43}, {27, 27}, {9, 9}, {platform::kF1, -59}, {platform::kDown, -80}};
    for (const auto& c : cases) {
        SetUp();
        hl::push_keys("7");
        hl::push_key(c.key);
        EXPECT_EQ(run("########.##", "0"), "7");
        EXPECT_EQ(exit, c.exit);
    }
}

}  // namespace

namespace {

using namespace dialog_test;

TEST(FittedNumber, ANumberTooWideKeepsTheMarkWithinTheWidth) {
    // A number that doesn't fit loses its decimals by rounding and gets a % in front. 999999999.99
    // needs 12 columns of 11; rounded to 1000000000 with the mark it takes exactly 11. If even
    // that is too wide, as with the 15 digits of 1e14, the field is filled with marks.
    const struct {
        const char* picture;
        double value;
        const char* shown;
    } cases[] = {
        {"########.##", 1234.5, "    1234.50"},
        {"########.##", 99999999.99, "99999999.99"},
        {"########.##", 999999999.99, "%1000000000"},  // the widest bid of General Information
        {"########.##", 123456789.12, " %123456789"},
        {"########.##", -12345678.5, " %-12345679"},
        {"#######.##", 99999999.99, "%100000000"},
        {"###,###,###.##", 1234567890.5, "%1,234,567,891"},
        {"########.##", 1e14, "%%%%%%%%%%%"},
        {"########", 123456789.0, "%%%%%%%%"},
    };
    for (const auto& c : cases) EXPECT_EQ(widgets::fitted_number(c.picture, c.value), c.shown) << c.value;
}

// Edited, a value wider than the picture stays within the field: the cell
// after it is never written.
TEST_F(NumberFieldTest, AValueWiderThanThePictureIsEditedWithinIt) {
    // The field takes columns 10 to 20, so this is the first cell after it.
    platform::cell(5, 21).ch = '|';
    hl::push_keys("");
    EXPECT_THROW(run("########.##", "999999999.99"), hl::ScriptExhausted);
    EXPECT_EQ(row_text(5, 10, 21), "%1000000000|");
    SetUp();
    platform::cell(5, 21).ch = '|';
    hl::push_key(8);  // Backspace: one decimal less
    hl::push_key(8);
    hl::push_key(8);  // and the point with the digit before it: it fits again
    hl::push_key(13);
    // Nine digits before the point have become eight, and with the two decimals they fill the 11
    // columns exactly.
    EXPECT_EQ(run("########.##", "999999999.99"), "99999999");
    EXPECT_EQ(row_text(5, 10, 21), "99999999.00|");
}

}  // namespace
