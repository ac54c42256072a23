#pragma once
// The frame of a Preferences dialog: a double-framed window with its title at
// the top left and a separator line above the button row.
#include <string_view>

namespace prefs {

struct DialogFrame {
    std::string_view title{};
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;
    int separator_row = 1;  // "╞═…═╡" across the whole width
    int attr = 0x07;        // frame and text
};

void draw_dialog_frame(const DialogFrame& frame);

}  // namespace prefs
