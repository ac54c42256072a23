/*
 * Checks the Money arithmetic and its text forms on raw 64-bit counts of ten-thousandths. Sums,
 * conversions, products, quotients and parsing hand back an optional, which is empty when the
 * result does not fit or the input makes no sense, so the tables pair each input with a raw result
 * or nullopt. Rounding is tested at exact halves and overflow at the ends of the 64-bit range. The
 * last test switches the process to a locale with a decimal comma and expects the text functions
 * to take no notice.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "base/money.h"
#include "support/temp_dir.h"

using base::Money;

namespace {

// Takes the raw count, not an amount: m(10000) is 1.00.
Money m(std::int64_t raw) { return Money{raw}; }

TEST(Money, SumsAndDifferencesAreExactAndOverflowIsReported) {
    EXPECT_EQ(base::money_add(m(1), m(2)), m(3));
    EXPECT_EQ(base::money_sub(m(1), m(2)), m(-1));
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(base::money_add(m(max), m(1)), std::nullopt);
    EXPECT_EQ(base::money_add(m(min), m(-1)), std::nullopt);
    EXPECT_EQ(base::money_sub(m(min), m(1)), std::nullopt);
    // Negating the least value would give 2^63, one more than the largest, so even zero minus it
    // has no result.
    EXPECT_EQ(base::money_sub(m(0), m(min)), std::nullopt);
    EXPECT_EQ(base::money_add(m(max), m(min)), m(-1));

    Money total = m(max - 5);
    EXPECT_TRUE(base::money_accumulate(total, m(5)));
    // A refused addition must leave the running total as it was, which the next line checks: it is
    // still the largest value, reached exactly by the step before.
    EXPECT_FALSE(base::money_accumulate(total, m(1)));
    EXPECT_EQ(total, m(max));
}

TEST(Money, FromDoubleRoundsToNearestTenThousandth) {
    struct Case {
        double value;
        std::optional<std::int64_t> raw;
    };
    // The value is multiplied by 10000 and rounded, halves away from zero: 2.67499 is 26749.9 and
    // becomes 26750, while 0.00004 is 0.4 and becomes 0. The largest amount is about 9.22e14, so
    // 9.2e14 still fits and 9.3e14 does not.
    const Case cases[] = {
        {0.0, 0},
        {1.0, 10000},
        {-1.0, -10000},
        {0.1, 1000},       // not exactly representable
        {1.00005, 10001},  // halfway, away from zero
        {-1.00005, -10001},
        {2.67499, 26750},
        {0.00004, 0},
        {-0.00004, 0},
        {123456789.1234, 1234567891234},
        {9.2e14, 9200000000000000000},
        {9.3e14, std::nullopt},  // past the 64-bit range
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = base::money_from_double(c.value);
        if (c.raw) {
            // ASSERT rather than EXPECT, because the next line reads the optional and must not run
            // when it is empty.
            ASSERT_TRUE(got) << c.value;
            EXPECT_EQ(got->raw, *c.raw) << c.value;
        } else {
            EXPECT_EQ(got, std::nullopt) << c.value;
        }
    }
}

TEST(Money, ProductsAndShares) {
    EXPECT_EQ(base::money_times(m(1000000), 0.15), m(150000));  // 100.00 x 15 %
    EXPECT_EQ(base::money_times(m(1), 0.5), m(1));              // halfway up
    EXPECT_EQ(base::money_times(m(-1), 0.5), m(-1));
    EXPECT_EQ(base::money_times(m(std::numeric_limits<std::int64_t>::max()), 2.0), std::nullopt);
    // 25.00 of 100.00 is a quarter. The share is a plain double, not a Money, and a zero whole
    // gives none instead of dividing.
    EXPECT_DOUBLE_EQ(*base::money_share(m(250000), m(1000000)), 0.25);
    EXPECT_EQ(base::money_share(m(5), m(0)), std::nullopt);
}

// a x b / c, rounded: in 64 bits while the product fits, in 128 past it;
// halves to the even neighbour or away from zero; a result that does not
// fit, and a zero divisor, give none.
TEST(Money, ProductQuotientsRoundAlikeInEveryWidth) {
    using base::HalfRounding;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // Three times this is past 64 bits, and half of that product ends in exactly .5:
    // 6917529027641081860.5. To even gives ...860, away from zero ...861.
    constexpr std::int64_t kBig = (std::int64_t{1} << 62) + 3;
    struct Case {
        std::int64_t a, b, c;
        // How many decimals the result keeps: 2 rounds the raw count to a multiple of 100, 0 to a
        // multiple of 10000, and 4 keeps each unit.
        int decimals;
        HalfRounding halves;
        std::optional<std::int64_t> want;
    };
    // 12250 is 122.5 cents, so to even gives 12200 and away from zero 12300. Rounding can itself
    // overflow: kMax ends in 5807, and at no decimals it would go up to ...780000, past the range,
    // while kMax - 5000 ends in 0807 and goes down.
    const Case cases[] = {
        {12345, 10000, 10000, 2, HalfRounding::kToEven, 12300},  // 1.2345 to the cent
        {12350, 10000, 10000, 2, HalfRounding::kToEven, 12400},  // 1.235: up to the even cent
        {12250, 10000, 10000, 2, HalfRounding::kToEven, 12200},  // 1.225: down to it
        {12250, 10000, 10000, 2, HalfRounding::kAwayFromZero, 12300},
        {-12250, 10000, 10000, 2, HalfRounding::kToEven, -12200},
        {-12250, 10000, 10000, 2, HalfRounding::kAwayFromZero, -12300},
        {15000, 1000000, 40000, 2, HalfRounding::kToEven, 375000},  // 1.50 of 4.00 is 37.50 %
        {30000000000000, 40000000000000, 60000000000000, 2, HalfRounding::kToEven, 20000000000000},
        {kBig, 3, 2, 4, HalfRounding::kToEven, 6917529027641081860},  // 128 bits, halfway
        {kBig, 3, -2, 4, HalfRounding::kAwayFromZero, -6917529027641081861},
        {kMin, 10000, 10000, 4, HalfRounding::kToEven, kMin},
        {kMax, 20000, 10000, 4, HalfRounding::kToEven, std::nullopt},
        {kMax, 1, 1, 0, HalfRounding::kToEven, std::nullopt},  // rounds up past the largest
        {-kMax, 1, 1, 0, HalfRounding::kToEven, std::nullopt},
        {kMax - 5000, 1, 1, 0, HalfRounding::kToEven, 9223372036854770000},
        {5, 5, 0, 2, HalfRounding::kToEven, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Money> got = base::money_mul_div(m(c.a), m(c.b), m(c.c), c.decimals, c.halves);
        if (c.want) {
            ASSERT_TRUE(got.has_value()) << c.a << " x " << c.b << " / " << c.c;
            EXPECT_EQ(got->raw, *c.want) << c.a << " x " << c.b << " / " << c.c;
        } else {
            EXPECT_EQ(got, std::nullopt) << c.a << " x " << c.b << " / " << c.c;
        }
    }
}

TEST(Money, TextBothWays) {
    EXPECT_EQ(base::money_text(m(-12345000), 2), "-1234.50");
    EXPECT_EQ(base::money_text(m(5), 3), "0.001");   // 0.0005 rounds up
    EXPECT_EQ(base::money_text(m(-4), 3), "0.000");  // no minus on a zero
    EXPECT_EQ(base::money_text(m(std::numeric_limits<std::int64_t>::min()), 4), "-922337203685477.5808");
    // 9.9995 to no decimals carries into a new digit.
    EXPECT_EQ(base::money_text(m(99995), 0), "10");

    struct Case {
        const char* text;
        std::optional<std::int64_t> raw;
    };
    // Commas are accepted where they part groups of three, blanks at the ends but not inside, and
    // at least one digit is needed. A fifth decimal is rounded, so 1.23456 becomes 12346.
    const Case cases[] = {
        {"0", 0},
        {"  -1,234.5 ", -12345000},
        {"1234567.89", 12345678900},
        {".5", 5000},
        {"12.", 120000},
        {"1.23456", 12346},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1,23", std::nullopt},
        {"1234,567", std::nullopt},
        {",123", std::nullopt},
        {"12a", std::nullopt},
        {"1e5", std::nullopt},
        {"1 000", std::nullopt},
        {"--1", std::nullopt},
        {"99999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = base::money_parse(c.text);
        if (c.raw) {
            ASSERT_TRUE(got) << c.text;
            EXPECT_EQ(got->raw, *c.raw) << c.text;
        } else {
            EXPECT_EQ(got, std::nullopt) << c.text;
        }
    }
}

TEST(Money, TextIgnoresTheLocalesDecimalComma) {
    // A locale with a decimal comma, compiled for this test alone.
    test_support::TempDir locales;
    const std::string build =
        "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8").string() + " 2>/dev/null";
    if (std::system(build.c_str()) != 0) {
        GTEST_SKIP() << "localedef could not build de_DE.UTF-8 (the locales package is missing)";
    }
    // glibc looks for locales in this directory first, so it must be set before setlocale is
    // called.
    setenv("LOCPATH", locales.str().c_str(), 1);
    // Copied into a string, since the next setlocale call may overwrite the buffer it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    // Without the comma locale the checks below would pass and prove nothing. A failed setlocale
    // changes nothing, so leaving here needs no restore.
    ASSERT_TRUE(comma);
    const auto parsed = base::money_parse("1234.5");
    const std::string text = base::money_text(m(12345000), 2);
    // Both results are taken before this and checked after it, so the old locale is back before
    // any check reports.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(parsed, m(12345000));
    EXPECT_EQ(text, "1234.50");
}

}  // namespace
