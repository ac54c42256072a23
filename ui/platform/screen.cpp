/*
 * Works directly on the cells of video(), so changes reach the user only at a later present.
 * Scrolling and filling first clip their rectangle and do nothing when none of it is left.
 */
#include "ui/platform/screen.h"

#include <algorithm>

namespace platform {

// Text may start before the page: at row 1, column -2 the first three characters are skipped and
// the fourth lands in the first cell.
void write_text(std::string_view text, int row, int col, int attr) {
    int start = (row - 1) * kCols + (col - 1);
    Screen& v = video();
    for (std::size_t i = 0; i < text.size(); ++i) {
        long at = start + static_cast<long>(i);
        if (at < 0) continue;
        if (at >= kCells) break;
        v[at] = Cell{static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(attr)};
    }
}

ScreenSave save_screen() { return video(); }
void restore_screen(const ScreenSave& saved) { video() = saved; }

namespace {

bool clip(Rect& r) {
    r.top = std::max(r.top, 1);
    r.left = std::max(r.left, 1);
    r.bottom = std::min(r.bottom, kRows);
    r.right = std::min(r.right, kCols);
    return r.top <= r.bottom && r.left <= r.right;
}

// Rows are copied from the edge the text moves towards, so each source row is read before it is
// overwritten. In a height of 10 with 3 lines, seven rows move and three turn blank. When lines
// equals the height, no source row is inside and all turn blank.
void scroll(Rect r, int lines, bool up) {
    if (!clip(r)) return;
    Cell blank{' ', cell(r.top, r.left).attr};
    int height = r.bottom - r.top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    for (int i = 0; i < height; ++i) {
        int dest = up ? r.top + i : r.bottom - i;
        int src = up ? dest + lines : dest - lines;
        bool from_inside = up ? src <= r.bottom : src >= r.top;
        for (int c = r.left; c <= r.right; ++c) cell(dest, c) = from_inside ? cell(src, c) : blank;
    }
    locate(r.top, r.left);
}

}  // namespace

void scroll_up(const Rect& area, int lines) { scroll(area, lines, true); }

void scroll_down(const Rect& area, int lines) { scroll(area, lines, false); }

void fill_rect(const Rect& area, unsigned char ch, int attr) {
    Rect r = area;
    if (!clip(r)) return;
    for (int row = r.top; row <= r.bottom; ++row)
        for (int c = r.left; c <= r.right; ++c) cell(row, c) = Cell{ch, static_cast<std::uint8_t>(attr)};
}

}  // namespace platform
