#pragma once
// Help / About: where the program and its data live, how much memory is free
// (os/memory_figures.h says which figure stands for which area) and how full
// the data drive is.

namespace maint {

// Shows the About window and returns once its Ok button is pressed.
void run_about_screen();

}  // namespace maint
