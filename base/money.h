#pragma once
// Money: a signed 64-bit count of ten-thousandths of a currency unit, the same
// in memory and in the data files. Sums and differences are exact; products,
// shares and text conversions go through double precision.
//
// Rounding: a double is first read as its 15 significant decimal digits (so
// 2.675 is 2.675, not 2.67499999...), then rounded to the wanted decimals with
// halfway values going away from zero (0.125 -> 0.13, -0.125 -> -0.13). The
// format masks round the same way.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

struct Money {
    std::int64_t raw = 0;  // value x 10,000
    auto operator<=>(const Money&) const = default;
};

inline constexpr std::int64_t kMoneyScale = 10000;

// Exact; nullopt when the result does not fit in 64 bits.
std::optional<Money> money_add(Money a, Money b);
std::optional<Money> money_sub(Money a, Money b);
// Adds b into total; false (total unchanged) on overflow.
bool money_accumulate(Money& total, Money b);

// value in currency units, rounded to the nearest ten-thousandth; nullopt
// when it is not finite or out of range.
std::optional<Money> money_from_double(double value);
double money_to_double(Money m);

// m x factor, rounded to the nearest ten-thousandth.
std::optional<Money> money_times(Money m, double factor);
// part / whole; nullopt when whole is zero.
std::optional<double> money_share(Money part, Money whole);

// How a value exactly halfway between two neighbours is rounded.
enum class HalfRounding { kAwayFromZero, kToEven };

// a x b / c worked out exactly and rounded to `decimals` places (0..4);
// nullopt when c is zero or the result does not fit.
std::optional<Money> money_mul_div(Money a, Money b, Money c, int decimals, HalfRounding halves);

// Plain text such as "-1234.50" with the given decimals (0..4), rounded.
std::string money_text(Money m, int decimals);
// Reads "  -1,234.5 " (blanks around, optional minus, digits with optional
// thousands commas, optional decimals); nullopt for anything else.
std::optional<Money> money_parse(std::string_view text);

// A value as decimal digits rounded to a number of decimals.
struct DecimalDigits {
    bool negative = false;    // never set for a value that rounds to zero
    std::string int_digits;   // no leading zeros; empty for zero
    std::string frac_digits;  // exactly the wanted number of digits
};
// Money and counts are worked out in integers, exactly.
DecimalDigits decimal_digits(Money m, int decimals);
DecimalDigits count_digits(std::int64_t count, int decimals);

// The same digits written into a buffer of the caller's, for formatting
// many figures without allocating: the views point into the buffer.
inline constexpr std::size_t kDigitBufferSize = 56;  // 20 whole digits, 30 decimals
using DigitBuffer = std::array<char, kDigitBufferSize>;
struct DigitText {
    bool negative = false;
    std::string_view int_digits;
    std::string_view frac_digits;
};
DigitText decimal_digits(Money m, int decimals, DigitBuffer& buffer);
DigitText count_digits(std::int64_t count, int decimals, DigitBuffer& buffer);
// value must be finite.
DecimalDigits decimal_digits(double value, int decimals);

}  // namespace base
