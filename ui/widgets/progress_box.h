#pragma once
#include <string>

namespace ui {

// Progress box: the first call opens it at (row, column) with the title, each
// call with a new percentage below 100 fills the bar, and once the whole run
// is expected to take more than ten seconds the time left is shown. A call
// with 100 or more restores the screen, and the next call opens a new box.
void PCTDONE(int row, int column, int percent, const std::string& title);

// The time left as hh:mm:ss.
std::string pctdone_remaining(double seconds);

// Forgets the box without touching the screen (tests).
void reset_pctdone();

}  // namespace ui
