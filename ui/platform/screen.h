#pragma once
// Direct writes into video memory, whole-screen save and restore, and the BIOS
// scroll of a rectangle.
#include <string_view>

#include "ui/platform/video.h"

namespace platform {

// A whole-screen save area: the 2,000 cells in screen order.
using ScreenSave = Screen;

// Writes each character of text with the one attribute into consecutive cells
// from (row, col), running on into the next rows. Cells past the end of the
// page are not written.
void FASTPRINT(std::string_view text, int row, int col, int attr);

// Only page 0 exists; the retrace wait of a CGA is not needed, so fast is
// accepted and ignored.
void SCRSAVE(ScreenSave& buffer, int page, int fast);
void SCRREST(const ScreenSave& buffer, int page, int fast);

// Scrolls the rectangle by lines (0, or not less than its height, clears it);
// new lines take the attribute of (top, left) before the scroll. The cursor is
// left at (top, left). The rectangle is kept inside the screen.
void SCROLLUP(int top, int left, int bottom, int right, int lines);
void SCROLLDN(int top, int left, int bottom, int right, int lines);

// Fills a rectangle (kept inside the screen) with one character and attribute.
void fill_rect(int top, int left, int bottom, int right, unsigned char ch, int attr);

}  // namespace platform
