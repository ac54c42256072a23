#pragma once
#include <string>

namespace ui {

// Draws the function-key bar for a selector (see fkey_list.h) on rows 23 and
// 24, or on the rows a "+nn" prefix names. The captions come from FKEY.LST in
// the current directory, else in the program directory, then from the
// built-in table. An empty selector only clears the bar.
void FKEYS(const std::string& selector);

}  // namespace ui
