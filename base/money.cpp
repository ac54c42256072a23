#include "base/money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace base {

namespace {

// Rounds sign/digits/point (point = digits before the decimal point, may lie
// outside the digit string) to `decimals` decimals, halfway away from zero.
DecimalDigits round_digits(bool negative, const std::string& digits, int point, int decimals) {
    std::string int_part;
    std::string frac;
    // Here the number is below 1 and needs zeros after the point: digits "50" with point -2 give
    // the fraction "0050".
    if (point <= 0) {
        frac = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        int_part = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        int_part = digits.substr(0, static_cast<std::size_t>(point));
        frac = digits.substr(static_cast<std::size_t>(point));
    }
    const auto want = static_cast<std::size_t>(decimals);
    // The first dropped digit decides alone: 0.125 to 2 decimals sees the "5" and goes up to 0.13.
    // This must be read before resize cuts it off.
    bool round_up = frac.size() > want && frac[want] >= '5';
    frac.resize(want, '0');
    std::string all = int_part + frac;
    if (round_up) {
        std::size_t i = all.size();
        // The carry runs through the nines, across the point if need be: 9.99 to 1 decimal is
        // "99", turns into "00" and then "100", which is 10.0.
        while (i > 0 && all[i - 1] == '9') {
            all[--i] = '0';
        }
        if (i == 0) {
            all.insert(all.begin(), '1');
        } else {
            ++all[i - 1];
        }
    }
    DecimalDigits out;
    // The split is counted from the right, because a carry may have added a digit on the left.
    out.frac_digits = all.substr(all.size() - want);
    out.int_digits = all.substr(0, all.size() - want);
    // Leading zeros go, so a whole part of zero is an empty string; callers that want a "0" add it
    // themselves.
    const auto first = out.int_digits.find_first_not_of('0');
    out.int_digits.erase(0, first == std::string::npos ? out.int_digits.size() : first);
    // A value that rounds to zero loses its minus sign: -0.004 to 2 decimals is 0.00, not -0.00.
    const bool zero = out.int_digits.empty() && out.frac_digits.find_first_not_of('0') == std::string::npos;
    out.negative = negative && !zero;
    return out;
}

void check_decimals(int decimals) {
    // round_digits casts the count to an unsigned size, where a negative number would become a
    // huge length.
    if (decimals < 0 || decimals > 30) {
        throw std::invalid_argument("decimal count out of range: " + std::to_string(decimals));
    }
}

}  // namespace

namespace {

constexpr int kMoneyDecimals = 4;

// magnitude / 10^shift, halves away from zero. The magnitude is at most
// 2^63, so adding half a step cannot overflow; each step is a constant, so
// that no division instruction is needed.
std::uint64_t rounded_to_steps(std::uint64_t magnitude, int shift) {
    switch (shift) {
        case 1:
            return (magnitude + 5) / 10;
        case 2:
            return (magnitude + 50) / 100;
        case 3:
            return (magnitude + 500) / 1000;
        case 4:
            return (magnitude + 5000) / 10000;
        default:
            return magnitude;
    }
}

// A magnitude counted in units of 10^-scale, rounded to `decimals`
// decimals (halfway away from zero) and written out, all in integers.
DigitText scaled_digits(bool negative, std::uint64_t magnitude, int scale, int decimals,
                        DigitBuffer& buffer) {
    check_decimals(decimals);
    constexpr std::size_t kWholeRoom = 24;  // the digits of any 64-bit count
    const int kept = decimals < scale ? decimals : scale;
    const std::uint64_t rounded = rounded_to_steps(magnitude, scale - kept);
    char* const digits = buffer.data();
    char* const frac = buffer.data() + kWholeRoom;
    const auto wanted = static_cast<std::size_t>(decimals);
    const auto kept_digits = static_cast<std::size_t>(kept);
    DigitText out;
    out.negative = negative && rounded != 0;
    // The digits of the rounded count: the last `kept` are decimals.
    std::size_t n = 0;
    std::size_t whole = 0;
    if (rounded != 0) {
        n = static_cast<std::size_t>(std::to_chars(digits, digits + kWholeRoom, rounded).ptr - digits);
        whole = n > kept_digits ? n - kept_digits : 0;
        out.int_digits = std::string_view(digits, whole);
        if (whole > 0 && kept_digits == wanted) {
            // Every decimal is a digit of the count, right after the whole part.
            out.frac_digits = std::string_view(digits + whole, wanted);
            return out;
        }
    }
    // Leading zeros the count has not written, and zeros past its scale.
    std::fill(frac, frac + wanted, '0');
    std::copy(digits + whole, digits + n, frac + (kept_digits - (n - whole)));
    out.frac_digits = std::string_view(frac, wanted);
    return out;
}

DecimalDigits owned(const DigitText& d) {
    return DecimalDigits{.negative = d.negative,
                         .int_digits = std::string(d.int_digits),
                         .frac_digits = std::string(d.frac_digits)};
}

// Through unsigned so that the most negative value has a magnitude too.
std::uint64_t magnitude_of(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

}  // namespace

DigitText decimal_digits(Money m, int decimals, DigitBuffer& buffer) {
    return scaled_digits(m.raw < 0, magnitude_of(m.raw), kMoneyDecimals, decimals, buffer);
}

DigitText count_digits(std::int64_t count, int decimals, DigitBuffer& buffer) {
    return scaled_digits(count < 0, magnitude_of(count), 0, decimals, buffer);
}

DecimalDigits decimal_digits(Money m, int decimals) {
    DigitBuffer buffer;
    return owned(decimal_digits(m, decimals, buffer));
}

DecimalDigits count_digits(std::int64_t count, int decimals) {
    DigitBuffer buffer;
    return owned(count_digits(count, decimals, buffer));
}

DecimalDigits decimal_digits(double value, int decimals) {
    check_decimals(decimals);
    if (!std::isfinite(value)) {
        throw std::invalid_argument("not a finite number");
    }
    // 15 significant digits: what the double was written as, without the
    // binary representation's tail.
    // to_chars, unlike printf, never writes the locale's decimal comma.
    char buf[40];
    // A precision of 14 means one digit before the point and 14 after it. Thus 1.005, stored
    // slightly below that value, reads as 1.00500000000000 and rounds to 1.01. One byte of buf is
    // held back for the closing zero, which to_chars does not write and atoi needs.
    const auto end =
        std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14).ptr;
    *end = '\0';
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            digits += *p;
        }
    }
    // The exponent counts places after the first digit, so the point position is one more: 1.5e+03
    // gives 4 digits before the point.
    const int exponent = std::atoi(p + 1);
    // Zero takes its own way, with the sign of a negative zero dropped.
    if (digits.find_first_not_of('0') == std::string::npos) {
        return round_digits(false, "0", 1, decimals);
    }
    return round_digits(std::signbit(value), digits, exponent + 1, decimals);
}

std::optional<Money> money_add(Money a, Money b) {
    Money r;
    if (__builtin_add_overflow(a.raw, b.raw, &r.raw)) {
        return std::nullopt;
    }
    return r;
}

std::optional<Money> money_sub(Money a, Money b) {
    Money r;
    if (__builtin_sub_overflow(a.raw, b.raw, &r.raw)) {
        return std::nullopt;
    }
    return r;
}

// On overflow total keeps its old value, so the caller can still use the sum reached so far.
bool money_accumulate(Money& total, Money b) {
    const auto sum = money_add(total, b);
    if (!sum) {
        return false;
    }
    total = *sum;
    return true;
}

std::optional<Money> money_from_double(double value) {
    // Well past the largest money value (about 9.2e14 units); keeps the digit
    // strings short.
    if (!std::isfinite(value) || std::fabs(value) > 1e16) {
        return std::nullopt;
    }
    const DecimalDigits d = decimal_digits(value, 4);
    // With exactly 4 decimals the joined digits are the raw count: 1.5 gives "1" and "5000", hence
    // 15000.
    const std::string all = d.int_digits + d.frac_digits;
    std::uint64_t magnitude = 0;
    for (const char c : all) {
        if (__builtin_mul_overflow(magnitude, 10u, &magnitude) ||
            __builtin_add_overflow(magnitude, static_cast<std::uint64_t>(c - '0'), &magnitude)) {
            return std::nullopt;
        }
    }
    constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(INT64_MAX);
    // The negative side of a 64-bit number reaches one unit further than the positive side.
    if (magnitude > kMaxPositive + (d.negative ? 1 : 0)) {
        return std::nullopt;
    }
    Money m;
    // The subtraction is done unsigned, so the most negative value converts without signed
    // overflow.
    m.raw = d.negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return m;
}

double money_to_double(Money m) { return static_cast<double>(m.raw) / static_cast<double>(kMoneyScale); }

// The product is rounded to the ten-thousandth, halves away from zero; a factor that is not finite
// or a result too large gives nullopt.
std::optional<Money> money_times(Money m, double factor) {
    return money_from_double(money_to_double(m) * factor);
}

std::optional<double> money_share(Money part, Money whole) {
    if (whole.raw == 0) {
        return std::nullopt;
    }
    // The scale cancels out, so this is a plain ratio: 1.00 of 4.00 gives 0.25.
    return static_cast<double>(part.raw) / static_cast<double>(whole.raw);
}

namespace {

// numerator / denominator rounded to a whole count, times step, into out;
// false when that does not fit in Wide.
template <class Wide>
bool quotient_in_steps(Wide numerator, Wide denominator, Wide step, HalfRounding halves, Wide& out) {
    const bool negative = (numerator < 0) != (denominator < 0);
    const Wide n = numerator < 0 ? -numerator : numerator;
    const Wide d = denominator < 0 ? -denominator : denominator;
    Wide quotient = n / d;
    // The rest is below d, so comparing it with d - rest cannot overflow.
    const Wide rest = n % d;
    if (rest > d - rest ||
        (rest == d - rest && (halves == HalfRounding::kAwayFromZero || quotient % 2 == 1))) {
        ++quotient;
    }
    if (__builtin_mul_overflow(quotient, step, &out)) {
        return false;
    }
    out = negative ? -out : out;
    return true;
}

}  // namespace

std::optional<Money> money_mul_div(Money a, Money b, Money c, int decimals, HalfRounding halves) {
    if (decimals < 0 || decimals > 4) {
        throw std::invalid_argument("money has at most 4 decimals");
    }
    if (c.raw == 0) {
        return std::nullopt;
    }
    // a.raw x b.raw / c.raw is the result in ten-thousandths; it is counted
    // in steps of 10^(4 - decimals). In 64 bits where it all fits (the most
    // negative value left out, as it has no magnitude there), else in 128.
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i) {
        step *= 10;
    }
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;
    std::int64_t narrow = 0;
    if (!__builtin_mul_overflow(a.raw, b.raw, &numerator) &&
        !__builtin_mul_overflow(c.raw, step, &denominator) && numerator != INT64_MIN &&
        denominator != INT64_MIN &&
        quotient_in_steps<std::int64_t>(numerator, denominator, step, halves, narrow)) {
        return Money{narrow};
    }
    __extension__ using Wide = __int128;
    Wide raw = 0;
    // |a x b| is below 2^126, so the result, at most that, always fits.
    static_cast<void>(quotient_in_steps<Wide>(static_cast<Wide>(a.raw) * b.raw,
                                              static_cast<Wide>(c.raw) * step, step, halves, raw));
    if (raw > INT64_MAX || raw < INT64_MIN) {
        return std::nullopt;
    }
    return Money{static_cast<std::int64_t>(raw)};
}

std::string money_text(Money m, int decimals) {
    if (decimals < 0 || decimals > 4) {
        throw std::invalid_argument("money has at most 4 decimals");
    }
    const DecimalDigits d = decimal_digits(m, decimals);
    std::string out;
    out.reserve(d.int_digits.size() + d.frac_digits.size() + 3);
    if (d.negative) {
        out += '-';
    }
    if (d.int_digits.empty()) {
        out += '0';
    } else {
        out += d.int_digits;
    }
    if (decimals > 0) {
        out += '.';
        out += d.frac_digits;
    }
    return out;
}

std::optional<Money> money_parse(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // Blanks around the number are dropped; a blank inside it, as in "- 5", is refused below.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::string clean;
    std::size_t i = 0;
    if (text[0] == '-') {
        clean += '-';
        ++i;
    }
    // Digits with commas only between groups of three, as a mask writes them.
    std::size_t group = 0;
    bool seen_comma = false;
    bool any_digit = false;
    for (; i < text.size() && text[i] != '.'; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            ++group;
            any_digit = true;
        } else if (c == ',' && (seen_comma ? group == 3 : group >= 1 && group <= 3)) {
            // Before the first comma one to three digits may stand, after it exactly three between
            // commas, so "1234,567" is refused here.
            seen_comma = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    // The last group has no comma behind it and is checked here: "1,23" fails.
    if (seen_comma && group != 3) {
        return std::nullopt;
    }
    if (i < text.size()) {
        clean += '.';
        for (++i; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            clean += text[i];
            any_digit = true;
        }
    }
    // "5." and ".5" pass, but "-" or "." alone has no digit and is refused.
    if (!any_digit) {
        return std::nullopt;
    }
    double value = 0;
    // clean holds only digits, a minus sign and a point, and from_chars reads the point the same
    // way in every locale. Decimals beyond the fourth are rounded in money_from_double.
    std::from_chars(clean.data(), clean.data() + clean.size(), value);
    return money_from_double(value);
}

}  // namespace base
