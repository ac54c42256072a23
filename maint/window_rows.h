#pragma once
// The windows of the back-up and the restore: how both start, labels led
// out with dots, figures set to end at a column.
#include <string>

#include "ui/platform/screen.h"

namespace maint {

// The function-key bar "FC", then the screen saved (returned) and the mouse
// driver reset.
platform::ScreenSave begin_transfer_screen();

// The label followed by characters 250, cut to width characters.
std::string dotted(const std::string& label, int width);

// Writes text so that its last character stands in column last.
void write_ending_at(const std::string& text, int row, int last, int attr);

}  // namespace maint
