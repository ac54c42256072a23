/*
 * Checks conversion between CP437 bytes and UTF-8, at run time and at compile time. A literal that
 * converts wrongly stops the build at a static_assert instead of failing a test.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

namespace {

using namespace base;

TEST(Cp437, EveryByteSurvivesTheRoundTripExceptNul) {
    // Starts at 1 because NUL becomes a space in UTF-8 and cannot come back.
    for (int c = 1; c < 256; ++c) {
        std::string one(1, static_cast<char>(c));
        EXPECT_EQ(to_cp437(to_utf8(one)), one) << "byte " << c;
    }
    EXPECT_EQ(to_utf8(std::string(1, '\0')), " ");
}

TEST(Cp437, LiteralsConvertAtCompileTime) {
    constexpr std::string_view frame = "╔═╗║╝═╚║"_cp;
    static_assert(frame.size() == 8);
    static_assert(frame[0] == '\xC9' && frame[1] == '\xCD' && frame[7] == '\xBA');
    // The literal is split after \xB3 because the b that follows is a hex digit and would be read
    // into the escape.
    static_assert("a│b"_cp == std::string_view("a\xB3"
                                               "b"));
    static_assert(cp437_char<"█">() == '\xDB');
    static_assert(cp437_char<"•">() == '\x07');
}

TEST(Cp437, RuntimeConversionDropsWhatCp437Lacks) {
    EXPECT_EQ(to_cp437("é€x"), "\x82x");
    EXPECT_EQ(to_cp437("\xFF\xC3"), "");  // malformed UTF-8
    EXPECT_EQ(to_utf8("\xC4\xB3"), "─│");
    EXPECT_EQ(cp437_from_unicode(U'\u2500'), 0xC4);
    EXPECT_EQ(cp437_from_unicode(U'\u4E00'), -1);
}

}  // namespace
