#pragma once
#include <string>

namespace widgets {

// What the error screen says about an index-manager or DOS error number.
std::string error_text(int number);
std::string solution_text(int number);

}  // namespace widgets
