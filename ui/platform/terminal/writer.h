#pragma once
// The damage-tracked screen writer: it remembers what the terminal shows and
// turns the difference to video memory into one string of bytes (cursor moves
// only where needed, colour changes only where the colour changes). Pure: no
// terminal is touched here.
#include <string>

#include "ui/platform/terminal/glyphs.h"
#include "ui/platform/video.h"

namespace platform::terminal {

struct Caps {
    int colours = 16;  // 16 or more, 8, or 0 (monochrome)
    GlyphMode glyphs = GlyphMode::utf8;
    std::string acsc;   // the terminal's line-drawing pairs (terminfo acsc)
    std::string smacs;  // enter / leave the line-drawing set
    std::string rmacs;
};

struct WriterState {
    Screen shown;
    bool shown_valid = false;  // false: the next render repaints everything
    int attr = -1;             // attribute last sent, -1 unknown
    int row = 0, col = 0;      // terminal cursor, 0 unknown
    bool in_acs = false;
    Cursor cursor;
    bool cursor_valid = false;
    int shape = -1;  // cursor shape last sent: 1 insert, 0 overwrite, -1 unknown
};

// Bytes that bring the terminal from what state says it shows to `want` and
// the cursor; state is updated to match.
std::string render(WriterState& state, const Screen& want, const Cursor& cur, const Caps& caps);

// The SGR sequence of a PC attribute on this terminal.
std::string sgr(int attr, int colours);

// Forget what the terminal shows: the next render repaints everything.
void invalidate(WriterState& state);

}  // namespace platform::terminal
