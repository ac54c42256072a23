#pragma once
// The damage-tracked screen writer: it remembers what the terminal shows and
// turns the difference to video memory into one string of bytes (cursor moves
// only where needed, colour changes only where the colour changes). Pure: no
// terminal is touched here.
#include <cstdint>
#include <string>

#include "ui/platform/terminal/glyphs.h"
#include "ui/platform/video.h"

namespace platform::terminal {

// How the PC's 16 colours reach the terminal.
enum class ColourMode {
    kMonochrome,  // none: bold, underline and reverse video
    kEight,       // the terminal's 8, bright foregrounds bold
    kSixteen,     // the terminal's 16
    kCube,        // the PC's values, as the nearest of the 256-colour cube and grey ramp
    kDirect,      // the PC's values in truecolour
};

// The mode for a terminal of `colours` colours (0, 8, 16 or 256) that may
// have truecolour; pc false keeps the terminal's own palette.
ColourMode colour_mode(int colours, bool truecolour, bool pc);

// The PC's value of colour 0-15 as 0xRRGGBB.
std::uint32_t pc_rgb(int colour);
// The entry of the 256-colour palette nearest to 0xRRGGBB among the cube and
// the grey ramp (16-255), whose values terminals leave alone.
int nearest_256(std::uint32_t rgb);

struct Caps {
    ColourMode colours = ColourMode::kSixteen;
    GlyphMode glyphs = GlyphMode::kUtf8;
    std::string acsc;   // the terminal's line-drawing pairs (terminfo acsc)
    std::string smacs;  // enter / leave the line-drawing set
    std::string rmacs;
    LocaleGlyphs locale{};  // outside UTF-8: the locale's own bytes for CP437 characters
    // What goes before and after an X colour spec to set the cursor colour
    // (terminfo Cs); empty when the terminal cannot set it and reset it.
    std::string cursor_colour_before;
    std::string cursor_colour_after;
    // The cursor's shape in insert and in overwrite mode (terminfo Ss); empty
    // where the terminal has no shapes: none is sent.
    std::string cursor_insert_shape;
    std::string cursor_overwrite_shape;
};

struct WriterState {
    Screen shown;
    bool shown_valid = false;  // false: the next render repaints everything
    int attr = -1;             // attribute last sent, -1 unknown
    int row = 0, col = 0;      // terminal cursor, 0 unknown
    bool in_acs = false;
    Cursor cursor;
    bool cursor_valid = false;
    int shape = -1;                // cursor shape last sent: 1 insert, 0 overwrite, -1 unknown
    std::int64_t cursor_rgb = -1;  // cursor colour last sent, -1 none
};

// Bytes that bring the terminal from what state says it shows to `want` and
// the cursor; state is updated to match.
std::string render(WriterState& state, const Screen& want, const Cursor& cur, const Caps& caps);

// The SGR sequence of a PC attribute on this terminal.
std::string sgr(int attr, ColourMode colours);

// The cursor's colour on a cell of that attribute: its foreground, or where
// that is the background too, black or white, whichever stands out more.
std::uint32_t cursor_rgb(int attr);

// Forget what the terminal shows: the next render repaints everything.
void invalidate(WriterState& state);

}  // namespace platform::terminal
