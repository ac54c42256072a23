/*
 * Draws framed windows straight into the video cells and can put back what they covered.
 * draw_window only paints: the optional explosion, the background, then frame, shadow, title and
 * sound. open_window first copies the cells that the window and its shadow will cover onto a
 * WindowStack, and close_window writes the newest copy back. Windows that overlap must therefore
 * be closed in the reverse order of opening. Rows and columns count from 1.
 */
#include "ui/widgets/window.h"

#include <algorithm>
#include <cstdlib>

#include "base/cp437.h"
#include "ui/platform/clock.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"

namespace widgets {

using base::operator""_cp;
using platform::cell;
using platform::Cell;
using platform::cell_index;
using platform::video;

using base::operator""_cp;

namespace {

// Each entry runs clockwise from the top left corner: corner, top, corner, right, corner, bottom,
// corner, left. The entries are indexed by the value of FrameStyle, so their order must follow
// that type.
constexpr std::string_view kStyles[6] = {
    "        ", "╔═╗║╝═╚║"_cp, "┌─┐│┘─└│"_cp, "╒═╕│╛═╘│"_cp, "╓─╖║╜─╙║"_cp, "█▀███▄██"_cp,
};

constexpr int kShadowAttr = 0x08;
// One explode step waits this many timer counts per row of the screen.
constexpr double kRowCounts = 768;

void put(int row, int col, char ch, int attr) {
    int i = cell_index(row, col);
    // A negative index means the place is off the screen and the character is dropped, so a window
    // may hang over an edge.
    if (i >= 0) video()[i] = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)};
}

void put_text(int row, int col, std::string_view text, int attr) {
    for (std::size_t i = 0; i < text.size(); ++i) put(row, col + static_cast<int>(i), text[i], attr);
}

// Shadow offset (rows, columns) of a shadow; 0, 0 for none.
void shadow_offset(Shadow shadow, int& dr, int& dc) {
    const bool above = shadow == Shadow::kAboveLeft || shadow == Shadow::kAboveRight;
    const bool below = shadow == Shadow::kBelowRight || shadow == Shadow::kBelowLeft;
    const bool left = shadow == Shadow::kAboveLeft || shadow == Shadow::kBelowLeft;
    const bool right = shadow == Shadow::kAboveRight || shadow == Shadow::kBelowRight;
    // Either both offsets are set or both are 0, so callers can test one of them. A shadow is
    // shifted by one row and two columns.
    dr = above ? -1 : below ? 1 : 0;
    dc = left ? -2 : right ? 2 : 0;
}

void explode(int top, int left, int bottom, int right, int attr, Sound sound) {
    if (sound == Sound::kSweep) platform::rising_sweep();
    // A sixth of each side per step, at least 1 so that small windows still grow. Rows 5 to 16 and
    // columns 20 to 61 give steps of 2 and 7 around row 10, column 40: first 8-12 by 33-47, then
    // 6-14 by 26-54.
    int step_r = std::max(1, (bottom - top + 1) / 6);
    int step_c = std::max(1, (right - left + 1) / 6);
    // 0-based centre, as the rectangle is counted from 0.
    int r1 = (top - 1 + bottom - 1) / 2 + 1, r2 = r1;
    int c1 = (left - 1 + right - 1) / 2 + 1, c2 = c1;
    for (;;) {
        int nr1 = r1 - step_r, nr2 = r2 + step_r, nc1 = c1 - step_c, nc2 = c2 + step_c;
        // Stops before a rectangle would touch the final border; draw_window fills the full size
        // itself.
        if (nr1 <= top || nr2 >= bottom || nc1 <= left || nc2 >= right) break;
        r1 = nr1, r2 = nr2, c1 = nc1, c2 = nc2;
        int height = r2 - r1 + 1;
        // The two waits add up to 51 units whatever the height, so each step takes equally long.
        // At height 5 it is 46 before the fill and 5 after.
        platform::wait_timer_counts((51 - height) * kRowCounts);
        platform::fill_rect({.top = r1, .left = c1, .bottom = r2, .right = c2}, ' ', attr);
        platform::wait_timer_counts(height * kRowCounts);
    }
}

// f must hold eight characters in the order of kStyles, which frame_chars ensures by padding or
// cutting.
void draw_frame(int top, int left, int bottom, int right, int attr, std::string_view f) {
    for (int c = left + 1; c < right; ++c) {
        put(top, c, f[1], attr);
        put(bottom, c, f[5], attr);
    }
    for (int r = top + 1; r < bottom; ++r) {
        put(r, right, f[3], attr);
        put(r, left, f[7], attr);
    }
    put(top, left, f[0], attr);
    put(top, right, f[2], attr);
    put(bottom, right, f[4], attr);
    put(bottom, left, f[6], attr);
}

void draw_shadow(int top, int left, int bottom, int right, Shadow shadow) {
    int dr, dc;
    shadow_offset(shadow, dr, dc);
    if (dr == 0) return;
    for (int r = top + dr; r <= bottom + dr; ++r) {
        for (int c = left + dc; c <= right + dc; ++c) {
            // Only the part that sticks out is darkened. A window on rows 5-10, columns 10-30 with
            // its shadow below right darkens row 11 from column 12 to 32, and columns 31-32 on
            // rows 6-10.
            bool inside = r >= top && r <= bottom && c >= left && c <= right;
            int i = cell_index(r, c);
            // Only the attribute changes, so the text under the shadow stays readable.
            if (!inside && i >= 0) video()[i].attr = kShadowAttr;
        }
    }
}

// Picks the characters on either side of a title so that they join the horizontal frame line. A
// frame of the caller's own uses its top line character for both, on the bottom row too.
void junctions(const Frame& frame, bool top_row, char& lj, char& rj) {
    if (!frame.own.empty()) {
        lj = rj = frame_chars(frame)[1];
        return;
    }
    switch (frame.style) {
        case FrameStyle::kDouble:
        case FrameStyle::kDoubleAcross:
            lj = base::cp437_char<"╡">(), rj = base::cp437_char<"╞">();
            break;
        case FrameStyle::kSingle:
        case FrameStyle::kDoubleDown:
            lj = base::cp437_char<"┤">(), rj = base::cp437_char<"├">();
            break;
        case FrameStyle::kSolid:
            lj = rj = top_row ? base::cp437_char<"▀">() : base::cp437_char<"▄">();
            break;
        default:
            lj = rj = ' ';
    }
}

void draw_title(const Window& w) {
    const int top = w.top, left = w.left, bottom = w.bottom, right = w.right, attr = w.attr;
    const std::string_view title = w.title;
    // Swaps foreground and background. The foreground's bright bit is dropped, as it would land in
    // the top bit of the attribute: 0x1F becomes 0x71.
    int title_attr = w.reversed_title ? (attr / 16) + 16 * ((attr % 16) % 8) : attr;
    int pos = static_cast<int>(w.title_place);
    // Places 1 to 3 are left, centre and right on the top row, 4 to 6 the same on the bottom;
    // anything else counts as 1.
    if (pos < 1 || pos > 6) pos = 1;
    int row = pos <= 3 ? top : bottom;
    int len = static_cast<int>(title.size());
    int width = right - left + 1;
    int start = 0;
    switch ((pos - 1) % 3) {
        case 0:
            start = left + 2;
            break;
        case 1:
            // The + 2 allows for the two junctions. With columns 10 to 49 and 8 letters the title
            // block starts at 12, 25 or 38, and the last of these ends at 47, as far from the edge
            // as the first.
            start = left + width / 2 - (len + 2) / 2;
            break;
        default:
            start = right - 2 - (len + 1);
            break;
    }
    char lj, rj;
    junctions(w.frame, row == top, lj, rj);
    put(row, start, lj, attr);
    put_text(row, start + 1, title, title_attr);
    put(row, start + 1 + len, rj, attr);
}

}  // namespace

std::string frame_chars(const Frame& f) {
    if (!f.own.empty()) {
        std::string s = f.own;
        s.resize(8, ' ');
        return s;
    }
    const int style = static_cast<int>(f.style);
    // A value outside the table falls back to the blank frame.
    if (style < 0 || style > 5) return std::string(kStyles[0]);
    return std::string(kStyles[style]);
}

void draw_window(const Window& w) {
    if (w.explode) explode(w.top, w.left, w.bottom, w.right, w.attr, w.sound);
    platform::fill_rect({.top = w.top, .left = w.left, .bottom = w.bottom, .right = w.right}, ' ', w.attr);
    // A window of a single row has no room for a frame and stays a plain bar.
    if (w.bottom > w.top) draw_frame(w.top, w.left, w.bottom, w.right, w.attr, frame_chars(w.frame));
    draw_shadow(w.top, w.left, w.bottom, w.right, w.shadow);
    // The title comes after the frame, because it overwrites part of the frame line.
    if (!w.title.empty()) draw_title(w);
    if (w.sound == Sound::kTick) platform::tick_sound();
    if (w.sound == Sound::kBell) platform::bell();
}

void open_window(const Window& w, WindowStack& stack) {
    int dr, dc;
    shadow_offset(w.shadow, dr, dc);
    SavedWindow saved;
    // The saved area spans window and shadow, clipped to the screen so that each cell read exists.
    // Rows 5-10, columns 10-30 with a shadow below right save rows 5-11, columns 10-32.
    saved.top = std::max(1, std::min(w.top, w.top + dr));
    saved.bottom = std::min(platform::kRows, std::max(w.bottom, w.bottom + dr));
    saved.left = std::max(1, std::min(w.left, w.left + dc));
    saved.right = std::min(platform::kCols, std::max(w.right, w.right + dc));
    // The closing sweep is heard only if the opening one was, and that needs explode as well as
    // kSweep.
    saved.sweep = w.sound == Sound::kSweep && w.explode;
    for (int r = saved.top; r <= saved.bottom; ++r)
        for (int c = saved.left; c <= saved.right; ++c) saved.cells.push_back(cell(r, c));
    // The copy has to be complete before draw_window changes the cells.
    stack.entries.push_back(std::move(saved));
    draw_window(w);
}

void close_window(WindowStack& stack) {
    if (stack.entries.empty()) return;
    SavedWindow w = std::move(stack.entries.back());
    stack.entries.pop_back();
    std::size_t i = 0;
    // Goes through the cells in the same order, row by row, in which open_window stored them; the
    // single index depends on that.
    for (int r = w.top; r <= w.bottom; ++r)
        for (int c = w.left; c <= w.right; ++c) cell(r, c) = w.cells[i++];
    if (w.sweep) platform::falling_sweep();
}

}  // namespace widgets
