/*
 * Reads one CSV field at a time back into an amount, a date or CP437 text, and gives either the
 * value or a sentence saying why not. Amounts lose their blanks, negative mark and currency sign
 * layer by layer until exact_amount sees the bare number; dates pass a test of shape, then one of
 * the calendar; text is converted character by character. An empty amount or date is a value, not
 * an error.
 */
#include "data/csv_values.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "base/calendar.h"
#include "base/cp437.h"

namespace data {

namespace {

constexpr std::array<std::string_view, 5> kCurrencySigns = {"$", "\xC2\xA3", "\xE2\x82\xAC", "\xC2\xA5",
                                                            "\xC2\xA2"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes one currency sign off the front or the end.
std::string_view without_currency_sign(std::string_view s) {
    for (const std::string_view sign : kCurrencySigns) {
        if (s.starts_with(sign)) return trimmed_field(s.substr(sign.size()));
        if (s.ends_with(sign)) return trimmed_field(s.substr(0, s.size() - sign.size()));
    }
    return s;
}

bool take_minus(std::string_view& s) {
    if (!s.starts_with('-')) return false;
    s = trimmed_field(s.substr(1));
    return true;
}

// Digits with thousands commas between groups of three, then decimals:
// the amount in ten-thousandths, the fifth decimal rounding half away from
// zero. False when the text is not such a number; overflow when it is but
// does not fit.
bool exact_amount(std::string_view s, std::int64_t& raw, bool& overflow) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t units = 0;
    std::size_t i = 0;
    std::size_t group = 0;
    bool comma = false;
    bool digits = false;
    for (; i < s.size() && s[i] != '.'; ++i) {
        if (is_digit(s[i])) {
            // Tested before the multiplication, which would overflow. From then on units stays 0
            // while the rest is still checked, so a long text with a stray letter is called no
            // amount rather than one too large.
            if (units > (kMax - (s[i] - '0')) / 10) overflow = true;
            units = overflow ? 0 : units * 10 + (s[i] - '0');
            ++group;
            digits = true;
        } else if (s[i] == ',' && (comma ? group == 3 : group >= 1 && group <= 3)) {
            // One to three digits may stand before the first comma and exactly three between
            // commas: 1,234,567 passes, 1234,567 does not.
            comma = true;
            group = 0;
        } else {
            return false;
        }
    }
    // The last group needs three digits too, so 12,50 is refused instead of read as 1250.
    if (comma && group != 3) return false;
    std::int64_t fraction = 0;
    int decimals = 0;
    bool round_up = false;
    if (i < s.size()) {
        for (++i; i < s.size(); ++i) {
            if (!is_digit(s[i])) return false;
            digits = true;
            if (decimals < 4) {
                fraction = fraction * 10 + (s[i] - '0');
                ++decimals;
            } else if (decimals++ == 4) {
                // Only the fifth decimal decides the rounding; later ones must merely be digits.
                // 1.23456 gives fraction 2345 and rounds up to 2346, so raw becomes 12346.
                round_up = s[i] >= '5';
            }
        }
    }
    if (!digits) return false;
    for (; decimals < 4; ++decimals) fraction *= 10;
    // May reach a whole unit: 0.99999 gives 9999 + 1 = 10000, which the sum below carries over.
    const std::int64_t below_units = fraction + (round_up ? 1 : 0);
    // On overflow raw is left untouched though the result is true, so the caller must look at
    // overflow before it uses raw.
    if (overflow || units > (kMax - below_units) / base::kMoneyScale) {
        overflow = true;
        return true;
    }
    raw = units * base::kMoneyScale + below_units;
    return true;
}

// Reads "digits/digits/digits" or "digits-digits-digits" with the widths
// each part may have.
bool date_parts(std::string_view s, char sep, std::array<std::size_t, 3> least,
                std::array<std::size_t, 3> most, std::array<int, 3>& out) {
    // Only the shape is tested here, so 13/45/1994 passes and is left to base::is_valid_date. The
    // width limits also keep each part small enough for an int.
    std::size_t part = 0;
    std::size_t width = 0;
    out = {0, 0, 0};
    for (const char c : s) {
        if (c == sep) {
            if (part == 2 || width < least[part]) return false;
            ++part;
            width = 0;
        } else if (is_digit(c) && width < most[part]) {
            out[part] = out[part] * 10 + (c - '0');
            ++width;
        } else {
            return false;
        }
    }
    return part == 2 && width >= least[2];
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string code_point_text(char32_t u) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(u));
    return text;
}

}  // namespace

std::string_view trimmed_field(std::string_view field) {
    // Only blanks are cut, not tabs, and the result points into the argument's own characters,
    // which must outlive it.
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

MoneyReading read_csv_money(std::string_view utf8) {
    std::string_view s = trimmed_field(utf8);
    if (s.empty()) return {base::Money{}, ""};
    // A minus or parentheses, outside the currency sign or inside it:
    // "-$3.50", "$-3.50", "($3.50)", "$(3.50)".
    int negative_marks = 0;
    // Runs once before the currency sign is taken off and once after. $(3.50) gets its mark in the
    // second run; -(3.50) collects two marks and is refused.
    const auto take_negative_marks = [&] {
        if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
            ++negative_marks;
            s = trimmed_field(s.substr(1, s.size() - 2));
        }
        if (take_minus(s)) ++negative_marks;
    };
    take_negative_marks();
    s = without_currency_sign(s);
    take_negative_marks();
    std::int64_t raw = 0;
    bool overflow = false;
    if (negative_marks > 1 || !exact_amount(s, raw, overflow))
        return {std::nullopt, quoted(utf8) + " is not an amount"};
    if (overflow) return {std::nullopt, quoted(utf8) + " is beyond the amounts a job line holds"};
    // The sign is applied last, to an amount already rounded, which makes halves round away from
    // zero on both sides.
    return {base::Money{negative_marks == 1 ? -raw : raw}, ""};
}

DateReading read_csv_date(std::string_view utf8) {
    const std::string_view s = trimmed_field(utf8);
    if (s.empty()) return {};
    std::array<int, 3> p{};
    DateReading out;
    // The two forms use different separators, so no text fits both.
    if (date_parts(s, '-', {4, 2, 2}, {4, 2, 2}, p)) {
        out = {.month = p[1], .day = p[2], .year = p[0], .why = ""};
    } else if (date_parts(s, '/', {1, 1, 4}, {2, 2, 4}, p)) {
        out = {.month = p[0], .day = p[1], .year = p[2], .why = ""};
    } else {
        return {.why = quoted(utf8) + " is not a date: write it as YYYY-MM-DD or M/D/YYYY"};
    }
    if (!base::is_valid_date(out.month, out.day, out.year))
        return {.why = quoted(utf8) + " is not a date of the calendar from 1900 to 2100"};
    return out;
}

TextReading read_csv_text(std::string_view utf8) {
    // Only one mark is dropped, so text exported as ''A comes back as 'A.
    if (utf8.starts_with('\'')) utf8.remove_prefix(1);
    TextReading out;
    out.cp437.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // decode_utf8 moves i on, so the start is kept to quote the whole character in a refusal.
        const std::size_t at = i;
        const char32_t u = base::detail::decode_utf8(utf8, i);
        const int c = u == 0xFFFFFFFF ? -1 : base::cp437_from_unicode(u);
        if (c >= 0) {
            out.cp437 += static_cast<char>(c);
            continue;
        }
        if (u == 0xFFFFFFFF) return {"", "the text is not valid UTF-8"};
        const std::string what = u == '\n' || u == '\r' ? "a line break"
                                 : u == '\t'            ? "a tab"
                                 : u < 0x20 || (u >= 0x7F && u < 0xA0)
                                     ? "the control character"
                                     : "the character " + quoted(utf8.substr(at, i - at));
        return {"", what + " (" + code_point_text(u) + ") cannot be kept in the job file"};
    }
    return out;
}

}  // namespace data
