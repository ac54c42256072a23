#include "ui/widgets/window.h"

#include <algorithm>
#include <cstdlib>

#include "ui/platform/clock.h"
#include "base/cp437.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"

namespace platform {

using base::operator""_cp;

namespace {

constexpr std::string_view kStyles[6] = {
    "        ", "╔═╗║╝═╚║"_cp, "┌─┐│┘─└│"_cp, "╒═╕│╛═╘│"_cp, "╓─╖║╜─╙║"_cp, "█▀███▄██"_cp,
};

constexpr int kShadowAttr = 0x08;
// One explode step waits this many timer counts per row of the screen.
constexpr double kRowCounts = 768;

void put(int row, int col, char ch, int attr) {
    int i = cell_index(row, col);
    if (i >= 0) video()[i] = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)};
}

void put_text(int row, int col, std::string_view text, int attr) {
    for (std::size_t i = 0; i < text.size(); ++i) put(row, col + static_cast<int>(i), text[i], attr);
}

// Shadow offset (rows, columns) of a shadow code; 0, 0 for none.
void shadow_offset(int code, int& dr, int& dc) {
    dr = (code == 2 || code == 3) ? -1 : (code == 4 || code == 5) ? 1 : 0;
    dc = (code == 2 || code == 5) ? -2 : (code == 3 || code == 4) ? 2 : 0;
}

void explode(int top, int left, int bottom, int right, int attr, int sound) {
    if (sound == 1) rising_sweep();
    int step_r = std::max(1, (bottom - top + 1) / 6);
    int step_c = std::max(1, (right - left + 1) / 6);
    // 0-based centre, as the rectangle is counted from 0.
    int r1 = (top - 1 + bottom - 1) / 2 + 1, r2 = r1;
    int c1 = (left - 1 + right - 1) / 2 + 1, c2 = c1;
    for (;;) {
        int nr1 = r1 - step_r, nr2 = r2 + step_r, nc1 = c1 - step_c, nc2 = c2 + step_c;
        if (nr1 <= top || nr2 >= bottom || nc1 <= left || nc2 >= right) break;
        r1 = nr1, r2 = nr2, c1 = nc1, c2 = nc2;
        int height = r2 - r1 + 1;
        wait_timer_counts((51 - height) * kRowCounts);
        fill_rect(r1, c1, r2, c2, ' ', attr);
        wait_timer_counts(height * kRowCounts);
    }
}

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

void draw_shadow(int top, int left, int bottom, int right, int code) {
    int dr, dc;
    shadow_offset(code, dr, dc);
    if (dr == 0) return;
    for (int r = top + dr; r <= bottom + dr; ++r) {
        for (int c = left + dc; c <= right + dc; ++c) {
            bool inside = r >= top && r <= bottom && c >= left && c <= right;
            int i = cell_index(r, c);
            if (!inside && i >= 0) video()[i].attr = kShadowAttr;
        }
    }
}

void junctions(const Frame& frame, bool top_row, char& lj, char& rj) {
    if (!frame.own.empty()) {
        lj = rj = frame_chars(frame)[1];
        return;
    }
    switch (frame.style) {
    case 1:
    case 3:
        lj = base::cp437_char<"╡">(), rj = base::cp437_char<"╞">();
        break;
    case 2:
    case 4:
        lj = base::cp437_char<"┤">(), rj = base::cp437_char<"├">();
        break;
    case 5:
        lj = rj = top_row ? base::cp437_char<"▀">() : base::cp437_char<"▄">();
        break;
    default:
        lj = rj = ' ';
    }
}

void draw_title(std::string_view title, int position, int top, int left, int bottom, int right,
                int attr, const Frame& frame) {
    int title_attr = position < 0 ? (attr / 16) + 16 * ((attr % 16) % 8) : attr;
    int pos = std::abs(position);
    if (pos < 1 || pos > 6) pos = 1;
    int row = pos <= 3 ? top : bottom;
    int len = static_cast<int>(title.size());
    int width = right - left + 1;
    int start = 0;
    switch ((pos - 1) % 3) {
    case 0: start = left + 2; break;
    case 1: start = left + width / 2 - (len + 2) / 2; break;
    default: start = right - 2 - (len + 1); break;
    }
    char lj, rj;
    junctions(frame, row == top, lj, rj);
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
    if (f.style < 0 || f.style > 5) return std::string(kStyles[0]);
    return std::string(kStyles[f.style]);
}

void DRAWWIN(std::string_view title, int position, int top, int left, int bottom, int right,
             int attr, const Frame& frame, int shadow, int sound) {
    if (shadow < 0) explode(top, left, bottom, right, attr, sound);
    fill_rect(top, left, bottom, right, ' ', attr);
    if (bottom > top) draw_frame(top, left, bottom, right, attr, frame_chars(frame));
    draw_shadow(top, left, bottom, right, std::abs(shadow));
    if (!title.empty()) draw_title(title, position, top, left, bottom, right, attr, frame);
    if (sound == 2) tick_sound();
    if (sound == 3) bell();
}

void OPENWIN(std::string_view title, int position, int top, int left, int bottom, int right,
             int attr, const Frame& frame, int shadow, int sound, WinStack& stack) {
    int dr, dc;
    shadow_offset(std::abs(shadow), dr, dc);
    SavedWindow w;
    w.top = std::max(1, std::min(top, top + dr));
    w.bottom = std::min(kRows, std::max(bottom, bottom + dr));
    w.left = std::max(1, std::min(left, left + dc));
    w.right = std::min(kCols, std::max(right, right + dc));
    w.sweep = sound == 1 && shadow < 0;
    for (int r = w.top; r <= w.bottom; ++r)
        for (int c = w.left; c <= w.right; ++c) w.cells.push_back(cell(r, c));
    stack.entries.push_back(std::move(w));
    DRAWWIN(title, position, top, left, bottom, right, attr, frame, shadow, sound);
}

void CLOSEWIN(WinStack& stack) {
    if (stack.entries.empty()) return;
    SavedWindow w = std::move(stack.entries.back());
    stack.entries.pop_back();
    std::size_t i = 0;
    for (int r = w.top; r <= w.bottom; ++r)
        for (int c = w.left; c <= w.right; ++c) cell(r, c) = w.cells[i++];
    if (w.sweep) falling_sweep();
}

}  // namespace platform
