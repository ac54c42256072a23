/*
 * Checks how text is laid into a picture from the left or from the right. Places the text does not
 * reach become a blank for #, a 0 for 9 and a star for *.
 */
#include "base/text_picture.h"

#include <gtest/gtest.h>

namespace {

struct PictureCase {
    const char* picture;
    const char* text;
    bool from_right;
    const char* expected;
};

TEST(LayIntoPicture, LaysTextIntoPictureInBothDirections) {
    // With #,#,# and 12 from the right, 2 and 1 fill the last two places; the first comma has no
    // text left beyond it and turns blank, whereas slashes and dashes stay.
    const PictureCase cases[] = {
        {"##/##/####", "12251993", false, "12/25/1993"},
        {"###,###", "1234", true, "  1,234"},
        {"###,###", "1234", false, "123,4  "},            // the comma stays while text remains
        {"##/##/####", "  0225  ", false, "02/25/    "},  // text trimmed, then used up
        {"99-99", "1", false, "10-00"},
        {"99-99", "1", true, "00-01"},
        {"***", "7", true, "**7"},
        {"#,#,#", "12", true, "  1,2"},
        {"", "abc", false, ""},
        {"AB#", "", false, "AB "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::lay_into_picture(c.picture, c.text, c.from_right), c.expected)
            << c.picture << " / " << c.text << " / " << c.from_right;
}

}  // namespace
