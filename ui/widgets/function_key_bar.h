#pragma once
#include <string>

namespace widgets {

// The function-key bar (FKEYS): draws it for a selector (see function_key_list.h) on rows 23 and
// 24, or on the rows a "+nn" prefix names. The captions come from FKEY.LST in
// the current directory, else in the program directory, then from the
// built-in table. An empty selector only clears the bar.
void show_function_keys(const std::string& selector);

}  // namespace widgets
