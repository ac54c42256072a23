/*
 * Holds the one page and cursor that the whole program shares, and turns 1-based positions into
 * array indexes.
 */
#include "ui/platform/video.h"

namespace platform {

namespace {
Screen g_video;
Cursor g_cursor;
}  // namespace

Screen& video() { return g_video; }
Cursor& cursor() { return g_cursor; }

int cell_index(int row, int col) {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return -1;
    return (row - 1) * kCols + (col - 1);
}

// No range check, unlike cell_index: a position outside the page would index outside the array.
Cell& cell(int row, int col) { return g_video[(row - 1) * kCols + (col - 1)]; }

// Row and column are checked separately, so 0 or another value out of range leaves that coordinate
// as it was.
void locate(int row, int col) {
    if (row >= 1 && row <= kRows) g_cursor.row = row;
    if (col >= 1 && col <= kCols) g_cursor.col = col;
}

void show_cursor(bool visible) { g_cursor.visible = visible; }
void set_cursor_insert(bool insert) { g_cursor.insert = insert; }

void reset_video() {
    g_video.fill(Cell{});
    g_cursor = Cursor{};
}

}  // namespace platform
