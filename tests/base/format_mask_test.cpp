/*
 * Runs print_using over a table of masks, values and exact expected texts, then checks the calls
 * that must throw. Blanks in the expected texts count: a number is set to the right in its field,
 * and one that is too wide is printed in full behind a percent sign.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/format_mask.h"

using base::Money;
using base::print_using;
using base::UsingValue;

namespace {

struct Case {
    const char* mask;
    std::vector<UsingValue> values;
    const char* expected;
};

TEST(PrintUsing, MasksOnATableOfValues) {
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Rounding comes before the
    // width check: 9.96 in #.# becomes 10.0, four characters for three places, hence %10.0. With
    // values left over the mask starts again, so a#b with 1 and 2 gives a1ba2b; with none left,
    // output stops at the next field, as in "Total: ".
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

TEST(PrintUsing, ValueOfTheWrongKindIsAnError) {
    // A text for a number field and a number for a text field are both refused, not converted.
    EXPECT_THROW(print_using("###", {"text"}), std::invalid_argument);
    EXPECT_THROW(print_using("&", {5}), std::invalid_argument);
    // Repeating this mask could never use up the value, since it has no field to take one.
    EXPECT_THROW(print_using("no fields", {5}), std::invalid_argument);
}

}  // namespace
