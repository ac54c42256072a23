#pragma once
// Video memory: one 25 x 80 text page of (CP437 character, attribute) cells,
// and the text cursor. Every screen operation reads and writes this array; a
// backend presents it.
#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kCells = kRows * kCols;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Screen = std::array<Cell, kCells>;

struct Cursor {
    int row = 1;           // 1-25
    int col = 1;           // 1-80
    bool visible = false;  // shown only while a field or a button asks for it
    bool insert = false;   // insert mode shows a block, overwrite an underline
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

// The page itself and the cursor, shared by the whole program.
Screen& video();
Cursor& cursor();

// Cell at (row, column), both 1-based; callers keep inside the screen.
Cell& cell(int row, int col);
// Index of (row, column) in the page, or -1 when outside it.
int cell_index(int row, int col);

void locate(int row, int col);
void show_cursor(bool visible);
void set_cursor_insert(bool insert);

// Blank page in attribute 07h, cursor home and hidden.
void reset_video();

}  // namespace platform
