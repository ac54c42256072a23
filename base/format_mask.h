#pragma once
// Format masks (PRINT USING pictures). In a mask:
//   "#"            one digit position; numbers are right-aligned, leading
//                  positions blank
//   ","            left of the point inside a number field: digits grouped by
//                  three with commas; counts as one more position
//   "."            inside a number field: the decimal point; the "#" after it
//                  give the decimals, the value is rounded to them
//   "$$"           at the start of a number field: "$" directly left of the
//                  first digit; the two characters add one digit position
//   "&"            a whole text value
//   "\" n blanks "\"  a text value cut or blank-padded to n + 2 characters
// Every other character (including "%") is copied as it stands. A negative
// number has its minus sign directly left of its first digit (and of the
// "$"). A number too long for its field is written in full after a "%".
// Values fill the fields from left to right; output stops at the first field
// that has no value left, and the mask starts over when values remain after
// its last field. Halfway values round away from zero (see base/money.h).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/money.h"

namespace base {

// A text value is looked at where it lies, not copied: it must outlive the
// call, as a temporary in the call's own expression does.
struct UsingValue {
    // Counts and money are formatted from their integers, exactly.
    std::variant<double, std::int64_t, Money, std::string_view> v;
    UsingValue(double d) : v(d) {}
    UsingValue(int i) : v(std::int64_t{i}) {}
    UsingValue(long i) : v(std::int64_t{i}) {}
    UsingValue(long long i) : v(std::int64_t{i}) {}
    UsingValue(Money m) : v(m) {}
    UsingValue(std::string_view s) : v(s) {}
    UsingValue(const std::string& s) : v(std::string_view(s)) {}
    UsingValue(const char* s) : v(std::string_view(s)) {}
};

// A mask read once, for the reports that format every line through the
// same few.
struct NumberField {
    int left = 0;  // positions left of the point, "$$" included
    bool comma = false;
    bool dollar = false;
    bool point = false;
    int decimals = 0;
};
struct MaskPart {
    enum class Kind { kLiteral, kText, kCutText, kNumber };
    Kind kind = Kind::kLiteral;
    std::size_t start = 0;  // in the mask's text
    std::size_t size = 0;   // its length there (a "\  \" field's width)
    NumberField number{};
};
struct FormatMask {
    std::string text;
    std::vector<MaskPart> parts{};
    bool has_field = false;
};
FormatMask read_mask(std::string_view mask);

// Throws std::invalid_argument when a value's kind does not suit its field
// (text in a number field or the reverse), or when values are given to a
// mask without fields: both are faults of the calling code.
std::string print_using(std::string_view mask, std::span<const UsingValue> values);
std::string print_using(std::string_view mask, std::initializer_list<UsingValue> values);
// The same appended to out: a report builds its lines in one buffer.
void append_using(std::string& out, std::string_view mask, std::span<const UsingValue> values);
void append_using(std::string& out, std::string_view mask, std::initializer_list<UsingValue> values);
void append_using(std::string& out, const FormatMask& mask, std::span<const UsingValue> values);
void append_using(std::string& out, const FormatMask& mask, std::initializer_list<UsingValue> values);

}  // namespace base
