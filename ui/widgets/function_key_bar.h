#pragma once
#include <string>

namespace widgets {

// The function-key bar (FKEYS): draws it for a selector (see function_key_list.h) on rows 23 and
// 24, or on the rows a "+nn" prefix names. The captions come from FKEY.LST in
// the current directory, else in the program directory, then from the
// built-in table. An empty selector only clears the bar.
void show_function_keys(const std::string& selector);

// The key code of the caption at (row, col), its key cap or its label, on the
// bar last drawn while the screen still shows it; 0 where no key is named
// there. The bar itself takes no clicks; a screen that lets a click stand for
// its key asks here.
int function_key_at(int row, int col);

}  // namespace widgets
