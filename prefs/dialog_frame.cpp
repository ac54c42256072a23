/*
 * Draws the window first and the separator second, because the separator's end pieces must replace
 * the window's side borders on that row.
 */
#include "prefs/dialog_frame.h"

#include <string>

#include "base/cp437.h"
#include "ui/platform/screen.h"
#include "ui/widgets/window.h"

namespace prefs {

void draw_dialog_frame(const DialogFrame& frame) {
    widgets::draw_window({.title = frame.title,
                          .top = frame.top,
                          .left = frame.left,
                          .bottom = frame.bottom,
                          .right = frame.right,
                          .attr = frame.attr,
                          .frame = widgets::FrameStyle::kDouble});
    // The two end pieces are left out of this count: left 14 and right 66 give 51, for a line of
    // 53 columns.
    const auto inside = static_cast<std::size_t>(frame.right - frame.left - 1);
    std::string separator(1, base::cp437_char<"╞">());
    separator += std::string(inside, base::cp437_char<"═">());
    separator += base::cp437_char<"╡">();
    platform::write_text(separator, frame.separator_row, frame.left, frame.attr);
}

}  // namespace prefs
