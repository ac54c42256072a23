#pragma once
// Finding a program along PATH (SRCHPATH).
#include <string>
#include <string_view>

namespace os {

// The DOS directory (ending in "\") of the first PATH entry, from the left,
// that holds a regular file of that name (matched in any case), or "" when
// none does. PATH is the host's list, separated by ":"; an empty entry, and
// an empty or unset PATH, stand for the current directory.
std::string search_path(std::string_view name);

}  // namespace os
