#pragma once
// The progress box (PCTDONE).
#include <string>

namespace widgets {

struct ProgressBox {
    int row = 1;
    int column = 1;
    std::string title{};
};

// The first call opens the box with the title, each call with a new
// percentage below 100 fills the bar, and once the whole run is expected to
// take more than ten seconds the time left is shown. A call with 100 or more
// restores the screen, and the next call opens a new box.
void show_progress(const ProgressBox& box, int percent);

// The time left as hh:mm:ss.
std::string progress_time_left(double seconds);

// Forgets the box without touching the screen (tests).
void reset_progress_box();

}  // namespace widgets
