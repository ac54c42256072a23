#pragma once
// The Ok box in which start-up tells the user about a problem it found.
#include <string>

namespace shell {

void show_startup_notice(const std::string& message);

}  // namespace shell
