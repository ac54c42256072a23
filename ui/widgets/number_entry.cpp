/*
 * Holds the rules for typing a number into a picture, without any screen or keyboard access.
 * parse_number_picture counts the places, start_number_entry turns the starting value into digits,
 * and type_number_key then changes the entry key by key. The digits stay text while typing, so
 * that a trailing point is remembered, and the sign is kept apart from them.
 */
#include "ui/widgets/number_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace widgets {

namespace {

std::size_t point_of(const std::string& text) { return text.find('.'); }

int integer_length(const std::string& text) {
    // Without a point, find gives npos, and min falls back to the whole length.
    return static_cast<int>(std::min(point_of(text), text.size()));
}

int decimals_typed(const std::string& text) {
    const auto p = point_of(text);
    return p == std::string::npos ? 0 : static_cast<int>(text.size() - p - 1);
}

// Leading zeros vanish while there is no point, as when the text is read as a number.
void normalise(std::string& text) {
    if (point_of(text) != std::string::npos) return;
    const auto nz = text.find_first_not_of('0');
    // "007" becomes "7" and "000" becomes "0": one zero is left when there is nothing else.
    text.erase(0, nz == std::string::npos ? (text.empty() ? 0 : text.size() - 1) : nz);
}

// With "##.##" the keys 1, 2, 3, 4 give "1", "12.", "12.3" and "12.34"; a further digit is
// refused.
bool type_digit(const NumberPicture& pic, NumberEntry& e, char digit) {
    if (point_of(e.text) != std::string::npos) {
        if (decimals_typed(e.text) >= pic.decimals) return false;
        e.text += digit;
        return true;
    }
    // This happens with a starting value such as "12" in "##.##", which has no point yet: typing 3
    // gives "12.3". A lone "0" is let through, as the new digit replaces it.
    if (integer_length(e.text) >= pic.integer_digits && e.text != "0") {
        // The integer places are full: the digit goes on as the first decimal.
        if (pic.decimals == 0) return false;
        e.text += '.';
        e.text += digit;
        return true;
    }
    e.text += digit;
    normalise(e.text);
    if (integer_length(e.text) == pic.integer_digits && pic.decimals > 0) e.text += '.';
    return true;
}

bool type_point(const NumberPicture& pic, NumberEntry& e) {
    if (!pic.has_point || point_of(e.text) != std::string::npos) return false;
    if (e.text.empty()) e.text = "0";
    e.text += '.';
    return true;
}

// A point at the end goes together with the digit before it, so "12." becomes "1". One Backspace
// thus undoes a digit that brought its point along.
void backspace(NumberEntry& e) {
    if (e.text.empty()) return;
    const bool trailing_point = e.text.back() == '.';
    e.text.pop_back();
    if (trailing_point && !e.text.empty()) e.text.pop_back();
}

}  // namespace

// "-###.##" is stored as "###.##-" with 3 integer places and 2 decimals. The sign is moved before
// counting, so that the "$" in "-$##" is at position 0 and isn't counted.
NumberPicture parse_number_picture(const std::string& picture) {
    NumberPicture pic;
    pic.picture = picture;
    if (picture.find('-') != std::string::npos) {
        pic.picture.erase(std::remove(pic.picture.begin(), pic.picture.end(), '-'), pic.picture.end());
        pic.picture += '-';
        pic.has_sign = true;
    }
    bool after_point = false;
    for (std::size_t i = 0; i < pic.picture.size(); ++i) {
        const char c = pic.picture[i];
        if (c == '.') {
            after_point = true;
            pic.has_point = true;
        } else if (c == '#' || (c == '$' && i > 0)) {
            (after_point ? pic.decimals : pic.integer_digits) += 1;
        }
    }
    return pic;
}

NumberEntry start_number_entry(const NumberPicture& pic, const std::string& value) {
    NumberEntry e;
    const double scale = std::pow(10.0, pic.decimals);
    const double v = std::round(std::strtod(value.c_str(), nullptr) * scale) / scale;
    // Tested after rounding, so -0.001 with two decimals starts as a plain zero without a sign.
    e.negative = v < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", pic.decimals, std::fabs(v));
    e.text = buf;
    // "2.50" becomes "2.5" and "3.00" becomes "3". Without the test for a point, "100" would lose
    // its zeros.
    if (point_of(e.text) != std::string::npos) {
        e.text.erase(e.text.find_last_not_of('0') + 1);
        if (e.text.back() == '.') e.text.pop_back();
    }
    return e;
}

bool type_number_key(const NumberPicture& pic, NumberEntry& entry, char key) {
    if (key >= '0' && key <= '9') return type_digit(pic, entry, key);
    switch (key) {
        case '.':
            return type_point(pic, entry);
        case '-':
            if (!pic.has_sign) return false;
            entry.negative = !entry.negative;
            return true;
        case 8:
            backspace(entry);
            return true;
        default:
            return false;
    }
}

double number_value(const NumberEntry& entry) {
    const double v = std::strtod(entry.text.c_str(), nullptr);
    return entry.negative ? -v : v;
}

std::string number_result(const NumberEntry& entry) {
    std::string t = entry.text;
    if (!t.empty() && t.back() == '.') t.pop_back();
    if (t.empty()) t = "0";
    // The sign is dropped for zero, so the result is never "-0".
    return (entry.negative && number_value(entry) != 0) ? "-" + t : t;
}

// In "###.##" the cursor stands on position 2 until a decimal is typed, then on 4 and 5, the
// decimal typed last.
int number_cursor(const NumberPicture& pic, const NumberEntry& entry) {
    const auto point = pic.picture.find('.');
    if (point == std::string::npos) return static_cast<int>(pic.picture.size()) - 1;
    const int typed = decimals_typed(entry.text);
    return typed > 0 ? static_cast<int>(point) + typed : static_cast<int>(point) - 1;
}

}  // namespace widgets
