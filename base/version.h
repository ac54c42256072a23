#pragma once
// The program's version, shown at start-up and by --version; the build and
// the package take it from this line.
#include <string_view>

namespace base {

inline constexpr std::string_view kVersion = "1.2f";

}  // namespace base
