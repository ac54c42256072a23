/*
 * Drives the picture-based number entry without a screen. A picture is parsed once into digit and
 * decimal counts, an entry is started from a text under that picture, and each key then either
 * changes the entry or is refused. The picture goes with each key and the cursor call, while the
 * entry alone holds the digits and the sign. The checks read the entry as raw text, which may end
 * in a point, and as result text, where an empty entry reads "0".
 */
#include "ui/widgets/number_entry.h"

#include <gtest/gtest.h>

namespace {

using widgets::NumberEntry;
using widgets::NumberPicture;

// Types the keys in order; returns the result text after each key, with "!"
// for a refused key.
std::vector<std::string> type_all(const NumberPicture& pic, NumberEntry& e, const std::string& keys) {
    // The entry is changed in place, so a second call goes on from where the first stopped.
    std::vector<std::string> out;
    for (char k : keys) out.push_back(widgets::type_number_key(pic, e, k) ? widgets::number_result(e) : "!");
    return out;
}

using Results = std::vector<std::string>;

TEST(NumberEntry, ReadsThePicture) {
    auto p = widgets::parse_number_picture("###,###,###.##");
    EXPECT_EQ(p.integer_digits, 9);
    EXPECT_EQ(p.decimals, 2);
    EXPECT_TRUE(p.has_point);
    EXPECT_FALSE(p.has_sign);
    // A leading sign is moved to the end of the stored picture. Two "$" and two "#" give only 3
    // integer digits, as one place is left for the currency sign.
    p = widgets::parse_number_picture("-$$##.#");
    EXPECT_EQ(p.picture, "$$##.#-");
    EXPECT_EQ(p.integer_digits, 3);
    EXPECT_EQ(p.decimals, 1);
    EXPECT_TRUE(p.has_sign);
}

TEST(NumberEntry, TypesFromTheRightAndRefusesAThirdDecimal) {
    const auto pic = widgets::parse_number_picture("#######.##");
    auto e = widgets::start_number_entry(pic, "");
    // The point is accepted but does not show in the result, so "12" comes twice.
    EXPECT_EQ(type_all(pic, e, "12.345"), (Results{"1", "12", "12", "12.3", "12.34", "!"}));
    EXPECT_EQ(widgets::number_value(e), 12.34);
    EXPECT_FALSE(widgets::type_number_key(pic, e, '.'));
    EXPECT_FALSE(widgets::type_number_key(pic, e, '-'));  // no sign in the picture
}

TEST(NumberEntry, LeadingZerosVanishAndPointComesBySelf) {
    const auto pic = widgets::parse_number_picture("###.#");
    auto e = widgets::start_number_entry(pic, "0");
    // The second 7 of the integer part is not needed to see the rule: zeros before the first other
    // digit are accepted but leave the result at "0".
    EXPECT_EQ(type_all(pic, e, "00712"), (Results{"0", "0", "7", "71", "712"}));
    EXPECT_EQ(e.text, "712.");  // the integer places are full
    EXPECT_EQ(type_all(pic, e, "45"), (Results{"712.4", "!"}));
    const auto whole = widgets::parse_number_picture("##");
    auto w = widgets::start_number_entry(whole, "");
    EXPECT_EQ(type_all(whole, w, "123."), (Results{"1", "12", "!", "!"}));
}

TEST(NumberEntry, BackspaceTakesTheDigitBeforeATrailingPoint) {
    const auto pic = widgets::parse_number_picture("##.##");
    auto e = widgets::start_number_entry(pic, "");
    type_all(pic, e, "123");
    EXPECT_EQ(e.text, "12.3");
    // Deleting the 3 and then the 2 gives "12" and "1" with no extra key for the point. A
    // backspace on the empty entry still counts as accepted.
    EXPECT_EQ(type_all(pic, e, "\b\b\b\b"), (Results{"12", "1", "0", "0"}));
    EXPECT_EQ(e.text, "");
}

TEST(NumberEntry, SignSwitchesWhenThePictureHasOne) {
    const auto pic = widgets::parse_number_picture("####.##-");
    auto e = widgets::start_number_entry(pic, "-1234.567");
    EXPECT_TRUE(e.negative);
    EXPECT_EQ(e.text, "1234.57");
    EXPECT_EQ(type_all(pic, e, "-"), Results{"1234.57"});
    EXPECT_EQ(type_all(pic, e, "-"), Results{"-1234.57"});
    auto z = widgets::start_number_entry(pic, "");
    // A sign typed before any digit is remembered, but zero reads "0" and not "-0".
    EXPECT_EQ(type_all(pic, z, "-5"), (Results{"0", "-5"}));
}

// Leading blanks and trailing decimal zeros are dropped from the start value, and a picture
// without decimals rounds to a whole number.
TEST(NumberEntry, StartIsRoundedToTheDecimals) {
    const auto pic = widgets::parse_number_picture("########.##");
    EXPECT_EQ(widgets::start_number_entry(pic, "12.345").text, "12.35");
    EXPECT_EQ(widgets::start_number_entry(pic, " 1000").text, "1000");
    EXPECT_EQ(widgets::start_number_entry(pic, "12.30").text, "12.3");
    EXPECT_EQ(widgets::start_number_entry(widgets::parse_number_picture("##"), "7.6").text, "8");
}

// The cursor is a zero-based offset into the picture: places 0 to 6 are integers, 7 is the point,
// 8 and 9 are decimals.
TEST(NumberEntry, CursorStandsBeforeThePointThenOnTheLastDecimal) {
    const auto pic = widgets::parse_number_picture("#######.##");
    NumberEntry e;
    EXPECT_EQ(widgets::number_cursor(pic, e), 6);
    e.text = "12.";
    EXPECT_EQ(widgets::number_cursor(pic, e), 6);
    e.text = "12.3";
    EXPECT_EQ(widgets::number_cursor(pic, e), 8);
    e.text = "12.34";
    EXPECT_EQ(widgets::number_cursor(pic, e), 9);
    EXPECT_EQ(widgets::number_cursor(widgets::parse_number_picture("###"), e), 2);
}

}  // namespace
