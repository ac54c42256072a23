/*
 * Checks print_using, which lays values into a text mask, against exact expected strings. Two
 * tables go through rounding, commas, dollar signs, overflow marks and texts, the second at the
 * limits of Money and the integer types. A seeded random run then compares integer and Money
 * values with the doubles they equal, and a last test checks that a value no field can take
 * throws. Money counts ten-thousandths, so Money{12345} is 1.2345.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <stdexcept>

#include "base/format_mask.h"

using base::Money;
using base::print_using;
using base::UsingValue;

namespace {

struct Case {
    const char* mask;
    // Fields take these in order. When values are left over the mask starts again, so "a#b" with 1
    // and 2 gives "a1ba2b"; when they run out, the output stops at the first unfilled field, so
    // "Total: ###" with none gives "Total: ".
    std::vector<UsingValue> values;
    const char* expected;
};

TEST(PrintUsing, MasksOnATableOfValues) {
    // Rounding comes before the width check: 9.96 in "#.#" becomes 10.0, which no longer fits, and
    // is printed in full behind a "%". Halves go away from zero, and a double is rounded from its
    // decimal digits, so 1.005 gives 1.01 although the stored binary value lies just below it. A
    // negative value that rounds to zero loses its minus.
    const Case cases[] = {
        // digits, alignment, rounding
        {"###", {5}, "  5"},
        {"###", {0}, "  0"},
        {"###", {2.5}, "  3"},
        {"###", {-2.5}, " -3"},
        {"##.##", {0.5}, " 0.50"},
        {".##", {0.5}, ".50"},
        {"##.##", {1.005}, " 1.01"},
        {"##.##", {-1.005}, "-1.01"},
        {"##.##", {-0.001}, " 0.00"},
        {"#.#", {9.96}, "%10.0"},
        {"###.", {12.4}, " 12."},
        // commas
        {"###,###", {1234}, "  1,234"},
        {"###,###", {123}, "    123"},
        {"###,###", {-123456}, "%-123,456"},
        {"###,###,###.##", {1234567.891}, "  1,234,567.89"},
        {"###,###,###.##", {Money{-12345678900}}, " -1,234,567.89"},
        {"#,###", {1234567}, "%1,234,567"},
        {"#,###", {std::int64_t{-9223372036854775807 - 1}}, "%-9,223,372,036,854,775,808"},
        // a double is read as its 15 digits: 1 and 300 zeros, in full
        {"#,###.##",
         {1e300},
         "%1,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,0"
         "00,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,0"
         "00,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,0"
         "00,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,0"
         "00,000,000,000,000.00"},
        // dollar
        {"$$###.##", {12.5}, "  $12.50"},
        {"$$###.##", {-12.5}, " -$12.50"},
        {"$$#,###", {1234}, " $1,234"},
        {"$$##", {1234}, "%$1234"},
        // overflow and literal percent
        {"##", {123}, "%123"},
        {"###.##%", {12.345}, " 12.35%"},
        {"###.##%", {1234.5}, "%1234.50%"},
        // money exact at four decimals
        {"#.###", {Money{5}}, "0.001"},
        {"#.###", {Money{-5}}, "-.001"},  // the zero gives way to the sign
        // texts
        {"&", {"anything at all"}, "anything at all"},
        {"[\\  \\]", {"ab"}, "[ab  ]"},
        {"[\\  \\]", {"abcdefg"}, "[abcd]"},
        {"\\\\", {"xyz"}, "xy"},
        // literals and several values
        {"Job & bid $$#,###.## on ##-##",
         {"W94001", Money{123450000}, 3, 7},
         "Job W94001 bid $12,345.00 on  3- 7"},
        {"Total: ###", {}, "Total: "},
        {"a#b", {1, 2}, "a1ba2b"},
        {"$ 5, 10. %", {}, "$ 5, 10. %"},
        {"##, ok", {7}, " 7, ok"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(print_using(c.mask, c.values), c.expected) << "mask \"" << c.mask << '"';
    }
}

TEST(PrintUsing, MoneyAndCountsAtTheirEdges) {
    constexpr std::int64_t kMost = INT64_MAX;
    constexpr std::int64_t kLeast = INT64_MIN;
    // Money{50} is 0.0050, exactly half a cent, and goes up to 0.01; Money{49} falls to 0.00. The
    // least 64-bit value is here because its magnitude has no positive counterpart in the type, so
    // plain negation would overflow. The last row is written as a subtraction because 2147483648
    // does not fit an int.
    const Case cases[] = {
        // halfway and just under it, both signs
        {"##.##", {Money{50}}, " 0.01"},
        {"##.##", {Money{49}}, " 0.00"},
        {"##.##", {Money{-50}}, "-0.01"},
        {"##.##", {Money{-49}}, " 0.00"},
        {"###", {Money{-5000}}, " -1"},
        {"###", {Money{-4999}}, "  0"},
        {"#.#", {Money{99500}}, "%10.0"},
        {"##.######", {Money{12345}}, " 1.234500"},
        {"###%", {Money{1005000}}, "101%"},
        // the zero before the point gives way to the sign where there is no room
        {".##", {Money{-100}}, "%-.01"},
        {"$$.##", {Money{100}}, "$0.01"},
        {"$$#.##", {Money{0}}, " $0.00"},
        // overflow marks
        {"##", {-10}, "%-10"},
        {"$$#,###.##", {Money{-123456789}}, "%-$12,345.68"},
        {"#,###", {-1000}, "%-1,000"},
        // the widest values
        {"###,###,###,###,###.####", {Money{kMost}}, "922,337,203,685,477.5807"},
        {"###,###,###,###,###.##", {Money{kLeast}}, "%-922,337,203,685,477.58"},
        {"###,###,###,###,###", {Money{kLeast}}, "%-922,337,203,685,478"},
        {"#,###,###,###,###,###,###", {kMost}, "9,223,372,036,854,775,807"},
        {"####################", {kLeast}, "-9223372036854775808"},
        {"###,###,###.##", {2147483647}, "%2,147,483,647.00"},
        {"###,###,###,###", {-2147483647 - 1}, " -2,147,483,648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(print_using(c.mask, c.values), c.expected) << "mask \"" << c.mask << '"';
    }
}

// Counts and money were once formatted through double at 15 significant
// digits; wherever that was exact the integers give the same bytes.
TEST(PrintUsing, IntegersGiveWhatTheirExactDoublesGave) {
    const char* masks[] = {"###",  "##.##",   "$$#,###.##", "###,###,###,###.####", "#.#", ".##",
                           "$$##", "###,###", "###.##%",    "##,###,###.###"};
    // The fixed seed repeats the same run, so a failure can be reproduced.
    std::mt19937_64 random(27);
    for (int i = 0; i < 20000; ++i) {
        // Choosing the length first gives short numbers as much weight as long ones. Fifteen
        // digits is the limit because a double holds that many decimal digits faithfully; beyond
        // it the two sides could rightly differ.
        const int digits = static_cast<int>(random() % 15) + 1;
        std::int64_t bound = 1;
        for (int d = 0; d < digits; ++d) bound *= 10;
        const auto raw = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(bound)) *
                         (random() % 2 == 0 ? 1 : -1);
        const char* mask = masks[random() % std::size(masks)];
        // The same raw number is tried twice: 12345 as Money is 1.2345, and below as a count it is
        // 12345. Many results overflow their mask, so the "%" form is compared too.
        EXPECT_EQ(print_using(mask, {Money{raw}}), print_using(mask, {base::money_to_double(Money{raw})}))
            << mask << ' ' << raw;
        EXPECT_EQ(print_using(mask, {static_cast<long long>(raw)}),
                  print_using(mask, {static_cast<double>(raw)}))
            << mask << ' ' << raw;
    }
}

// The last case has no field at all, so its value could not be used up however often the mask is
// repeated.
TEST(PrintUsing, ValueOfTheWrongKindIsAnError) {
    EXPECT_THROW(print_using("###", {"text"}), std::invalid_argument);
    EXPECT_THROW(print_using("&", {5}), std::invalid_argument);
    EXPECT_THROW(print_using("no fields", {5}), std::invalid_argument);
}

}  // namespace
