#pragma once
// Comparing names as DOS does: letters without regard to case. Host names are
// compared byte for byte otherwise, so a name that is not 8.3 is kept whole.
#include <string_view>

namespace platform::dos {

char fold_case(char c);
bool same_name(std::string_view a, std::string_view b);

}  // namespace platform::dos
