#pragma once
// Small questions about host paths that the DOS services ask.
#include <string>
#include <string_view>

namespace os {

bool is_directory(const std::string& path);     // following links
bool is_regular_file(const std::string& path);  // following links
// The current directory without symbolic links; empty when it is gone.
std::string current_host_dir();
// dir + "/" + name, without doubling the slash of the root.
std::string join_host(const std::string& dir, std::string_view name);

}  // namespace os
