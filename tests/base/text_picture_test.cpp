#include "base/text_picture.h"

#include <gtest/gtest.h>

namespace {

struct StrfmtCase {
    const char* picture;
    const char* text;
    int from_right;
    const char* expected;
};

TEST(Strfmt, LaysTextIntoPictureInBothDirections) {
    const StrfmtCase cases[] = {
        {"##/##/####", "12251993", 0, "12/25/1993"},
        {"###,###", "1234", 1, "  1,234"},
        {"###,###", "1234", 0, "123,4  "},   // the comma stays while text remains
        {"##/##/####", "  0225  ", 0, "02/25/    "},  // text trimmed, then used up
        {"99-99", "1", 0, "10-00"},
        {"99-99", "1", 1, "00-01"},
        {"***", "7", 1, "**7"},
        {"#,#,#", "12", 1, "  1,2"},
        {"", "abc", 0, ""},
        {"AB#", "", 0, "AB "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::lay_into_picture(c.picture, c.text, c.from_right), c.expected)
            << c.picture << " / " << c.text << " / " << c.from_right;
}

}  // namespace
