#pragma once
// A number through a PRINT USING picture that never runs past the
// picture's width, for fields drawn beside other fields.
#include <string>

#include "base/format_mask.h"

namespace widgets {

// print_using(picture, value) when the number fits. A number too long for
// the picture keeps the overflow mark "%" and gives up decimals (rounded)
// until it fits, right-aligned: 999999999.99 through "########.##" shows
// "%1000000000". One whose whole part does not fit even so fills the width
// with "%".
std::string fitted_number(std::string picture, const base::UsingValue& value);

}  // namespace widgets
