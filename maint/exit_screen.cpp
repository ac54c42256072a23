/*
 * Draws a small framed reminder, holds it for half a second and then blanks the screen.
 */
#include "maint/exit_screen.h"

#include <string>

#include "ui/platform/clock.h"
#include "ui/platform/colour.h"
#include "ui/platform/screen.h"
#include "ui/widgets/window.h"

namespace maint {

void show_exit_screen() {
    const bool colour = platform::is_colour_display();
    // Without a colour display both the text and the frame fall back to attribute 7.
    const int text = colour ? 10 : 7;
    const int window = colour ? 3 : 7;
    widgets::draw_window({.top = 5,
                          .left = 25,
                          .bottom = 7,
                          .right = 55,
                          .attr = window,
                          .frame = widgets::FrameStyle::kDouble});
    platform::write_text("Remember to", 6, 26, text);
    platform::write_text("back-up your data", 6, 38, 15);
    platform::wait_seconds(0.5f);
    // The text colour on black over the whole screen.
    const std::string blank_row(80, ' ');
    // Must follow the wait, since these 25 rows of 80 blanks cover the reminder too.
    for (int row = 1; row <= 25; ++row) platform::write_text(blank_row, row, 1, text);
}

}  // namespace maint
