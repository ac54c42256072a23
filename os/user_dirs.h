#pragma once
// The user's data and config directories, as the XDG base directory rules
// name them: $XDG_DATA_HOME or ~/.local/share, $XDG_CONFIG_HOME or ~/.config.
// Empty when no home directory can be found.
#include <string>

namespace os {

std::string home_dir();
std::string user_data_dir();
std::string user_config_dir();

}  // namespace os
