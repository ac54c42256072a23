#pragma once
#include <string>

namespace widgets {

// A PRINT USING numeric picture as edit_number_field reads it. A "-" anywhere becomes one
// trailing sign; the digit positions are the "#" and every "$" after the first
// character, split by the ".".
struct NumberPicture {
    std::string picture;  // as shown, with the sign moved to the end
    int integer_digits = 0;
    int decimals = 0;
    bool has_point = false;
    bool has_sign = false;
};

NumberPicture parse_number_picture(const std::string& picture);

// The number being typed: the digits as text ("12.3", "" for nothing) and the sign.
struct NumberEntry {
    std::string text;
    bool negative = false;
};

// The starting value (BASIC number text) rounded to the picture's decimals.
NumberEntry start_number_entry(const NumberPicture& pic, const std::string& value);

// Applies a digit, ".", "-" or Backspace; false when the key is refused.
bool type_number_key(const NumberPicture& pic, NumberEntry& entry, char key);

// The entry's value as a number, and as the text edit_number_field returns ("-12.3", "0").
double number_value(const NumberEntry& entry);
std::string number_result(const NumberEntry& entry);

// Position of the text cursor within the picture (0 = its first column).
int number_cursor(const NumberPicture& pic, const NumberEntry& entry);

}  // namespace widgets
