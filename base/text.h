#pragma once
#include <string>
#include <string_view>

namespace platform {

// Blanks off both ends, then trailing characters 0; a final character 255
// becomes character 0; then trailing blanks off once more.
std::string TRIM(std::string_view text);

int MINI(int a, int b);
int MAXI(int a, int b);

}  // namespace platform
