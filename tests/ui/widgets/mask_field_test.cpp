/*
 * Tests the masked field as plain data, with no screen or keyboard. make_mask_field spreads a
 * value over the positions of the mask that take data, and the moving, typing and deleting
 * functions then change the cells and the cursor of that one object. Each typed character is
 * checked against the mask at the cursor, and mask_data gives the cells back without the fixed
 * characters. Until touched is set, the first accepted character clears the field.
 */
#include "ui/widgets/mask_field.h"

#include <gtest/gtest.h>

namespace {

TEST(MaskField, MaskCharactersAcceptTheirKeys) {
    // Each mask character is listed with keys it takes and keys it refuses; an empty string skips
    // that loop. A blank passes everywhere here except at "~", which takes nothing.
    struct {
        char mask;
        const char* taken;
        const char* refused;
    } cases[] = {
        {'9', "0123456789 !/-", "A:a"}, {'1', "01 ", "2A9"},   {'3', "0123", "49"},   {'@', "AZaz ", "09-"},
        {'!', "Az09 -~\x80\xFE", ""},   {'*', "YyNn ", "XA1"}, {'|', "MmFf ", "NY1"}, {'~', "", "A1 "},
    };
    for (const auto& c : cases) {
        // The cast keeps \x80 and \xFE at 128 and 254; where char is signed they would arrive as
        // negative numbers.
        for (const char* k = c.taken; *k; ++k)
            EXPECT_TRUE(widgets::mask_accepts(c.mask, static_cast<unsigned char>(*k))) << c.mask << " " << *k;
        for (const char* k = c.refused; *k; ++k)
            EXPECT_FALSE(widgets::mask_accepts(c.mask, static_cast<unsigned char>(*k)))
                << c.mask << " " << *k;
    }
    // Backspace: digit, "@" and "!" positions take it, "*" and "|" refuse it;
    // character 127 passes only "!".
    for (char m : std::string("9@!")) EXPECT_TRUE(widgets::mask_accepts(m, 8)) << m;
    for (char m : std::string("*|")) EXPECT_FALSE(widgets::mask_accepts(m, 8)) << m;
    for (char m : std::string("9@*|")) EXPECT_FALSE(widgets::mask_accepts(m, 127)) << m;
    EXPECT_TRUE(widgets::mask_accepts('!', 127));
}

TEST(MaskField, FixedCharactersAreShownAndSkipped) {
    // Eight characters fill the eight data positions, and the slashes show in cells but not in
    // mask_data.
    auto f = widgets::make_mask_field("19/39/2999", "02251993");
    EXPECT_EQ(f.cells, "02/25/1993");
    EXPECT_EQ(widgets::mask_data(f), "02251993");
    f.touched = true;
    // From position 0 the moves go to 1 and then 3, since position 2 is a slash.
    widgets::move_mask_right(f);
    widgets::move_mask_right(f);
    EXPECT_EQ(widgets::mask_cursor(f), 3);  // over the slash
    widgets::move_mask_left(f);
    EXPECT_EQ(widgets::mask_cursor(f), 1);
    // More moves than there are positions: the cursor must stop at the end and not run past it.
    for (int i = 0; i < 20; ++i) widgets::move_mask_right(f);
    EXPECT_EQ(widgets::mask_cursor(f), 9);  // the last data position
}

TEST(MaskField, FirstTypedKeyClearsTheField) {
    auto f = widgets::make_mask_field("!99999", "W92001");
    EXPECT_EQ(f.cells, "W92001");
    // "5" replaces the whole old value and the cursor goes to position 1, where the mask wants a
    // digit and refuses "A".
    EXPECT_TRUE(widgets::type_mask_char(f, '5'));
    EXPECT_EQ(widgets::mask_data(f), "5     ");
    EXPECT_FALSE(widgets::type_mask_char(f, 'A'));  // a digit position
    EXPECT_TRUE(widgets::type_mask_char(f, '1'));
    EXPECT_EQ(widgets::mask_data(f), "51    ");
}

TEST(MaskField, DateMaskRefusesATwoInFirstPosition) {
    auto f = widgets::make_mask_field("19/39/2999", "01011993");
    EXPECT_FALSE(widgets::type_mask_char(f, '2'));
    EXPECT_EQ(widgets::mask_data(f), "01011993");  // a refused key does not clear
    // "1" clears the date and "2" fills position 1, so the cursor skips the slash to 3, where "3"
    // in the mask refuses "4".
    EXPECT_TRUE(widgets::type_mask_char(f, '1'));
    EXPECT_TRUE(widgets::type_mask_char(f, '2'));
    EXPECT_FALSE(widgets::type_mask_char(f, '4'));  // day tens take 0 to 3
    EXPECT_EQ(widgets::mask_cursor(f), 3);
}

TEST(MaskField, InsertDeleteBackspaceAndEnd) {
    auto f = widgets::make_mask_field("!!!!", "abc");
    // Marks the field as already edited, so that typing inserts into "abc" and does not clear it.
    f.touched = true;
    f.insert = true;
    widgets::move_mask_right(f);
    EXPECT_TRUE(widgets::type_mask_char(f, 'X'));
    EXPECT_EQ(f.cells, "aXbc");
    EXPECT_TRUE(widgets::type_mask_char(f, 'Y'));
    EXPECT_EQ(f.cells, "aXYb");  // the last one falls off
    widgets::move_mask_home(f);
    // Deleting pulls the rest one place to the left and a blank comes in at the end.
    widgets::delete_mask_char(f);
    EXPECT_EQ(f.cells, "XYb ");
    // End goes just behind the last filled cell: position 3 for "XYb ", and 0 once the field is
    // empty.
    widgets::move_mask_end(f);
    EXPECT_EQ(widgets::mask_cursor(f), 3);
    EXPECT_TRUE(widgets::backspace_mask(f, 8));
    EXPECT_EQ(f.cells, "XYb ");  // the blank under the cursor
    EXPECT_EQ(widgets::mask_cursor(f), 2);
    EXPECT_TRUE(widgets::backspace_mask(f, 8));
    EXPECT_EQ(f.cells, "XY  ");
    EXPECT_EQ(widgets::mask_cursor(f), 1);
    widgets::move_mask_home(f);
    EXPECT_TRUE(widgets::backspace_mask(f, 8));  // nothing at the first position
    EXPECT_EQ(f.cells, "XY  ");
    widgets::clear_mask(f);
    EXPECT_EQ(f.cells, "    ");
    widgets::move_mask_end(f);
    EXPECT_EQ(widgets::mask_cursor(f), 0);
}

TEST(MaskField, BackspaceOverFixedCharacters) {
    auto f = widgets::make_mask_field("19/39", "0225");
    f.touched = true;
    widgets::move_mask_right(f);
    widgets::move_mask_right(f);
    EXPECT_EQ(widgets::mask_cursor(f), 3);
    EXPECT_TRUE(widgets::backspace_mask(f, 8));
    // Backspace blanks the cell under the cursor and steps left. The "5" behind it is not pulled
    // over.
    EXPECT_EQ(f.cells, "02/ 5");
    EXPECT_EQ(widgets::mask_cursor(f), 1);  // back over the slash
    auto yn = widgets::make_mask_field("*", "Y");
    // Backspace is put to the mask like any other key, and "*" refuses it.
    EXPECT_FALSE(widgets::backspace_mask(yn, 8));
}

}  // namespace
