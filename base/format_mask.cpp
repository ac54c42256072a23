/*
 * Formats values through PRINT USING masks in two stages. read_mask cuts a mask into literal, text
 * and number parts that refer back to its text by position; append_using then walks the parts,
 * takes one value for each field and starts the mask over while values remain. Number fields get
 * their digits from base/money.h, already rounded, and append_number lays them out with sign,
 * dollar, commas and point. The overloads that take a mask as text read it anew on each call, so
 * repeated lines are cheaper through a FormatMask kept by the caller.
 */
#include "base/format_mask.h"

#include <algorithm>
#include <stdexcept>

namespace base {

namespace {

// Says whether a number field begins at i, which must lie inside the mask. A lone "." or "$" is
// ordinary text: "No. #" has its field at the "#", while ".##" is a field from the point on.
bool is_digit_field_start(std::string_view mask, std::size_t i) {
    const char c = mask[i];
    if (c == '#') {
        return true;
    }
    if (c == '.' && i + 1 < mask.size() && mask[i + 1] == '#') {
        return true;
    }
    return c == '$' && i + 1 < mask.size() && mask[i + 1] == '$';
}

// Reads the number field that starts at i; i ends just past it.
NumberField read_number_field(std::string_view mask, std::size_t& i) {
    NumberField f;
    // The caller has checked the start with is_digit_field_start, so one "$" here means two. Both
    // count as positions, although one will hold the sign itself.
    if (mask[i] == '$') {
        f.dollar = true;
        f.left = 2;
        i += 2;
    }
    for (; i < mask.size(); ++i) {
        if (mask[i] == '#') {
            ++f.left;
        } else if (mask[i] == ',' && i + 1 < mask.size() &&
                   (mask[i + 1] == '#' || mask[i + 1] == ',' || mask[i + 1] == '.')) {
            // A comma belongs to the field only when the field goes on after it. In "#,###" it
            // gives left = 5; in "##, " it stays outside and is copied as text.
            f.comma = true;
            ++f.left;
        } else {
            break;
        }
    }
    // The point is taken even with no "#" behind it: "##." gives a field with a point and 0
    // decimals.
    if (i < mask.size() && mask[i] == '.') {
        f.point = true;
        for (++i; i < mask.size() && mask[i] == '#'; ++i) {
            ++f.decimals;
        }
    }
    return f;
}

// Signs, digits (grouped by three with commas where the field has them),
// point and decimals, right-aligned in the field or after a "%".
void append_number(std::string& out, const NumberField& f, const DigitText& d) {
    const std::size_t digits = d.int_digits.size();
    const std::size_t prefix = (d.negative ? 1 : 0) + (f.dollar ? 1 : 0);
    // One comma for each full group of three behind the first digit: 7 digits give 7 + 6 / 3 = 9
    // characters, as in 1,234,567.
    const std::size_t whole = f.comma && digits > 0 ? digits + (digits - 1) / 3 : digits;
    // A zero whole part shows as "0" where there is room for it.
    const auto left = static_cast<std::size_t>(f.left);
    // -0.5 in "#.##" has a prefix of 1 and one position, so the zero is dropped and "-.50" fits
    // without a "%". Without a point the zero is always written, or the field would show no digit.
    const bool zero = digits == 0 && (!f.point || prefix + 1 <= left);
    const std::size_t width = prefix + whole + (zero ? 1 : 0);
    const std::size_t lead = width > left ? 1 : left - width;  // the "%" or the blanks
    const std::size_t size = lead + width + (f.point ? 1 + d.frac_digits.size() : 0);
    // Written in place, in one piece.
    const std::size_t at = out.size();
    // The size must equal what is written below to the byte, since the pointer writes do no
    // checking of their own.
    out.resize(at + size);
    char* p = out.data() + at;
    if (width > left) {
        *p++ = '%';
    } else {
        p = std::fill_n(p, lead, ' ');
    }
    if (d.negative) {
        *p++ = '-';
    }
    if (f.dollar) {
        *p++ = '$';
    }
    if (zero) {
        *p++ = '0';
    }
    // The first group has 1 to 3 digits, every later one 3.
    std::size_t group = f.comma ? (digits + 2) % 3 + 1 : digits;
    // The first group is (digits + 2) % 3 + 1 long: 1 for 7 digits, 3 for 6. A comma goes out just
    // before a further digit, so none can trail. Without commas the group is the whole number and
    // runs out as the loop ends.
    for (std::size_t i = 0; i < digits; ++i) {
        if (group == 0) {
            *p++ = ',';
            group = 3;
        }
        *p++ = d.int_digits[i];
        --group;
    }
    if (f.point) {
        *p++ = '.';
        std::copy(d.frac_digits.begin(), d.frac_digits.end(), p);
    }
}

void append_value_number(std::string& out, const NumberField& f, const UsingValue& value) {
    // The digits of money and counts may be views into this buffer, so it has to live until
    // append_number is done.
    DigitBuffer buffer;
    if (const auto* m = std::get_if<Money>(&value.v)) {
        append_number(out, f, decimal_digits(*m, f.decimals, buffer));
    } else if (const auto* n = std::get_if<std::int64_t>(&value.v)) {
        append_number(out, f, count_digits(*n, f.decimals, buffer));
    } else if (const auto* d = std::get_if<double>(&value.v)) {
        // A double's digits come back as strings of their own; they are kept in a local because
        // append_number merely looks at them.
        const DecimalDigits digits = decimal_digits(*d, f.decimals);
        append_number(out, f,
                      {.negative = digits.negative,
                       .int_digits = digits.int_digits,
                       .frac_digits = digits.frac_digits});
    } else {
        throw std::invalid_argument("text value for a number field");
    }
}

std::string_view text_of(const UsingValue& value) {
    if (const auto* s = std::get_if<std::string_view>(&value.v)) {
        return *s;
    }
    throw std::invalid_argument("number value for a text field");
}

// The width of a "\  \" field starting at i, or 0 when there is none.
std::size_t text_field_width(std::string_view mask, std::size_t i) {
    if (mask[i] != '\\') {
        return 0;
    }
    std::size_t j = i + 1;
    while (j < mask.size() && mask[j] == ' ') {
        ++j;
    }
    return j < mask.size() && mask[j] == '\\' ? j - i + 1 : 0;
}

// read_mask uses this both to pick a part and to find where a literal ends, so a new kind of field
// must be added here as well.
bool is_field(std::string_view mask, std::size_t i) {
    switch (mask[i]) {
        case '&':
            return true;
        case '#':
        case '.':
        case '$':
            return is_digit_field_start(mask, i);
        case '\\':
            return text_field_width(mask, i) > 0;
        default:
            return false;
    }
}

}  // namespace

std::string print_using(std::string_view mask, std::initializer_list<UsingValue> values) {
    return print_using(mask, std::span<const UsingValue>(values.begin(), values.size()));
}

std::string print_using(std::string_view mask, std::span<const UsingValue> values) {
    std::string out;
    out.reserve(mask.size() + 16);
    append_using(out, mask, values);
    return out;
}

void append_using(std::string& out, std::string_view mask, std::initializer_list<UsingValue> values) {
    append_using(out, read_mask(mask), std::span<const UsingValue>(values.begin(), values.size()));
}

void append_using(std::string& out, std::string_view mask, std::span<const UsingValue> values) {
    append_using(out, read_mask(mask), values);
}

void append_using(std::string& out, const FormatMask& mask, std::initializer_list<UsingValue> values) {
    append_using(out, mask, std::span<const UsingValue>(values.begin(), values.size()));
}

FormatMask read_mask(std::string_view mask) {
    FormatMask m{.text = std::string(mask)};
    for (std::size_t i = 0; i < mask.size();) {
        const std::size_t start = i;
        // Gathers text up to the next field into one literal. The step comes before the test
        // because the character at start is already known to be no field.
        if (!is_field(mask, i)) {
            while (++i < mask.size() && !is_field(mask, i)) {
            }
            m.parts.push_back({.kind = MaskPart::Kind::kLiteral, .start = start, .size = i - start});
        } else if (mask[i] == '&') {
            m.parts.push_back({.kind = MaskPart::Kind::kText, .start = start, .size = 1});
            ++i;
        } else if (const std::size_t width = text_field_width(mask, i); width > 0) {
            m.parts.push_back({.kind = MaskPart::Kind::kCutText, .start = start, .size = width});
            i += width;
        } else {
            // read_number_field moves i past at least one character, as is_field has confirmed a
            // start here, so the outer loop always advances.
            const NumberField f = read_number_field(mask, i);
            m.parts.push_back(
                {.kind = MaskPart::Kind::kNumber, .start = start, .size = i - start, .number = f});
        }
        m.has_field = m.has_field || m.parts.back().kind != MaskPart::Kind::kLiteral;
    }
    return m;
}

void append_using(std::string& out, const FormatMask& mask, std::span<const UsingValue> values) {
    // Counts the values used over all passes; it is not reset when the mask starts over.
    std::size_t next = 0;
    for (;;) {
        for (const MaskPart& part : mask.parts) {
            if (part.kind == MaskPart::Kind::kLiteral) {
                out.append(mask.text, part.start, part.size);
                continue;
            }
            // Literals ahead of the unfilled field are already out: "## of ##" with the single
            // value 3 gives " 3 of ".
            if (next >= values.size()) {
                return;
            }
            const UsingValue& value = values[next++];
            if (part.kind == MaskPart::Kind::kText) {
                out += text_of(value);
            } else if (part.kind == MaskPart::Kind::kCutText) {
                const std::string_view text = text_of(value);
                // A field of 4 turns "abcdef" into "abcd" and "ab" into "ab" with two blanks; the
                // min keeps the subtraction from going below zero for longer text.
                out.append(text.substr(0, part.size));
                out.append(part.size - std::min(part.size, text.size()), ' ');
            } else {
                append_value_number(out, part.number, value);
            }
        }
        // A whole pass that took no value: the mask has no field.
        if (!mask.has_field && !values.empty()) {
            // The literals of the pass are already in out when this is thrown, so a caller that
            // catches it holds a partly built line.
            throw std::invalid_argument("format mask without fields: " + mask.text);
        }
        // A mask of literals with no values ends after one pass through next == 0. Otherwise the
        // pass repeats until the values run out: "## " with 1, 2 and 3 is written three times.
        if (next == 0 || next >= values.size()) {
            return;
        }
    }
}

}  // namespace base
