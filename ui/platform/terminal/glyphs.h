#pragma once
// How a CP437 character reaches a terminal: as UTF-8, or, where the locale or
// the console cannot show the glyph, through the terminal's line-drawing set
// (ACS) or a plain ASCII stand-in.
#include <string>

namespace platform::terminal {

enum class GlyphMode { kUtf8, kAcs, kAscii };

// The VT100 line-drawing character for a CP437 character, or 0 when it has
// none. Double lines use the single-line glyphs.
char acs_char(unsigned char cp437);
// A printable ASCII stand-in for any CP437 character.
char ascii_char(unsigned char cp437);
// What to send for a VT100 line-drawing character on this terminal: its pair
// in the acsc capability (the Linux console maps them onto its font), or 0
// when the terminal lacks it.
char acs_mapped(const std::string& acsc, char vt100);

}  // namespace platform::terminal
