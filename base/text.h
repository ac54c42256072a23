#pragma once
// trim_field (TRIM), smaller_of and larger_of (MINI, MAXI).
#include <string>
#include <string_view>

namespace base {

// Blanks off both ends, then trailing characters 0; a final character 255
// becomes character 0; then trailing blanks off once more.
std::string trim_field(std::string_view text);

int smaller_of(int a, int b);
int larger_of(int a, int b);

}  // namespace base
