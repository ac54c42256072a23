/*
 * Checks Money, a signed 64-bit count of ten-thousandths, in arithmetic, conversion from double,
 * shares and text in both directions. A result that does not fit or has no meaning comes back as
 * nullopt, or as false from money_accumulate. The last test changes the locale of the whole
 * process and puts it back before it compares results.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "base/money.h"
#include "support/temp_dir.h"

using base::Money;

namespace {

// Takes ten-thousandths, not whole units: m(10000) is 1.00.
Money m(std::int64_t raw) { return Money{raw}; }

TEST(Money, SumsAndDifferencesAreExactAndOverflowIsReported) {
    EXPECT_EQ(base::money_add(m(1), m(2)), m(3));
    EXPECT_EQ(base::money_sub(m(1), m(2)), m(-1));
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(base::money_add(m(max), m(1)), std::nullopt);
    EXPECT_EQ(base::money_add(m(min), m(-1)), std::nullopt);
    EXPECT_EQ(base::money_sub(m(min), m(1)), std::nullopt);
    // The minimum has no positive counterpart in 64 bits, so 0 minus it is one past the maximum.
    EXPECT_EQ(base::money_sub(m(0), m(min)), std::nullopt);
    // The minimum is one further from zero than the maximum, so this sum fits and is -1.
    EXPECT_EQ(base::money_add(m(max), m(min)), m(-1));

    Money total = m(max - 5);
    EXPECT_TRUE(base::money_accumulate(total, m(5)));
    EXPECT_FALSE(base::money_accumulate(total, m(1)));
    // The refused addition must leave the total as it was, here exactly at the maximum.
    EXPECT_EQ(total, m(max));
}

TEST(Money, FromDoubleRoundsToNearestTenThousandth) {
    struct Case {
        double value;
        // Empty when the conversion must be refused.
        std::optional<std::int64_t> raw;
    };
    // 1.00005 scales to 10000.5 and goes to 10001, while -0.00004 scales to -0.4 and becomes 0.
    // 9.2e14 scales to 9.2e18, just inside the limit of about 9.22e18.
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
            // ASSERT leaves the test here, so an empty result is not dereferenced on the next
            // line.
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
    // Halves go away from zero, not upwards: -0.5 becomes -1.
    EXPECT_EQ(base::money_times(m(-1), 0.5), m(-1));
    EXPECT_EQ(base::money_times(m(std::numeric_limits<std::int64_t>::max()), 2.0), std::nullopt);
    EXPECT_DOUBLE_EQ(*base::money_share(m(250000), m(1000000)), 0.25);
    EXPECT_EQ(base::money_share(m(5), m(0)), std::nullopt);
}

TEST(Money, TextBothWays) {
    EXPECT_EQ(base::money_text(m(-12345000), 2), "-1234.50");
    EXPECT_EQ(base::money_text(m(5), 3), "0.001");   // 0.0005 rounds up
    EXPECT_EQ(base::money_text(m(-4), 3), "0.000");  // no minus on a zero
    EXPECT_EQ(base::money_text(m(std::numeric_limits<std::int64_t>::min()), 4), "-922337203685477.5808");
    // 9.9995 carries into a second digit, and with no decimals the point is left out as well.
    EXPECT_EQ(base::money_text(m(99995), 0), "10");

    struct Case {
        const char* text;
        std::optional<std::int64_t> raw;
    };
    // Commas are optional, but those present must split the whole part into threes, so 1,23 and
    // 1234,567 are refused. Blanks are ignored at the ends and refused inside. Decimals beyond the
    // fourth are rounded: 1.23456 gives 12346.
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
    // The C library looks for locales in LOCPATH, so it must be set before setlocale is asked for
    // the new one.
    setenv("LOCPATH", locales.str().c_str(), 1);
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    // A failed setlocale leaves the locale unchanged, so leaving the test here needs no restoring.
    ASSERT_TRUE(comma);
    const auto parsed = base::money_parse("1234.5");
    const std::string text = base::money_text(m(12345000), 2);
    // Both results are already taken, so the checks and later tests run under the former locale.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(parsed, m(12345000));
    EXPECT_EQ(text, "1234.50");
}

}  // namespace
