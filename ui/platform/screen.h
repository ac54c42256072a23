#pragma once
// Direct writes into video memory, whole-screen save and restore, and the BIOS
// scroll of a rectangle.
#include <string_view>

#include "ui/platform/video.h"

namespace platform {

// A whole-screen save area: the 2,000 cells in screen order.
using ScreenSave = Screen;

// A rectangle of the screen, 1-based and inclusive.
struct Rect {
    int top = 1;
    int left = 1;
    int bottom = kRows;
    int right = kCols;
};

inline constexpr Rect kWholeScreen{};

// Writes each character of text with the one attribute into consecutive cells
// from (row, col), running on into the next rows (write_text). Cells past the
// end of the page are not written.
void write_text(std::string_view text, int row, int col, int attr);

// Only page 0 exists, and no CGA retrace needs waiting for: the page is
// copied whole at full speed.
ScreenSave save_screen();
void restore_screen(const ScreenSave& saved);

// Scrolls the rectangle by lines (0, or not less than its height, clears it);
// new lines take the attribute of (top, left) before the scroll. The cursor is
// left at (top, left). The rectangle is kept inside the screen.
void scroll_up(const Rect& area, int lines);
void scroll_down(const Rect& area, int lines);

// Fills a rectangle (kept inside the screen) with one character and attribute.
void fill_rect(const Rect& area, unsigned char ch, int attr);

}  // namespace platform
