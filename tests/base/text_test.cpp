/*
 * Checks trimming of text fields and the choice of the smaller or larger number.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace {

using namespace base;

TEST(TrimField, Table) {
    using namespace std::string_literals;
    // The s suffix keeps NULs inside the strings. Trailing NULs are trimmed and a leading one
    // stays, but a trailing FF byte becomes one NUL that survives.
    const std::pair<std::string, std::string> cases[] = {
        {"  ab  ", "ab"}, {"ab\0\0"s, "ab"}, {"ab\xFF", "ab\0"s}, {"ab \0"s, "ab"},   {"ab\xFF  ", "ab\0"s},
        {"a b", "a b"},   {"", ""},          {"   ", ""},         {"\0ab"s, "\0ab"s},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(trim_field(in), out) << "input size " << in.size();
}

TEST(SmallerLarger, SmallerAndLarger) {
    EXPECT_EQ(smaller_of(3, -2), -2);
    EXPECT_EQ(larger_of(3, -2), 3);
    EXPECT_EQ(smaller_of(4, 4), 4);
}

}  // namespace
