#pragma once
#include <string>

namespace base {

// The English name of month n (1-12); an empty string for any other n.
std::string month_name(int n);

}  // namespace base
