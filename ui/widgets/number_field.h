#pragma once
// The number field (GETNUM).
#include <string>

namespace widgets {

struct NumberField {
    int row = 1;
    int column = 1;
    std::string picture{};  // a PRINT USING picture (see number_entry.h)
    std::string value{};    // the starting value as BASIC number text
};

// Numeric entry through the picture, typed from the right like a calculator,
// in the reversed colours of the field's first cell. exit_key: Enter, "+",
// Esc, Tab, or the extended key (see keys.h) that ended the input. Returns
// the number as text without leading blanks.
std::string edit_number_field(const NumberField& field, int& exit_key);

}  // namespace widgets
