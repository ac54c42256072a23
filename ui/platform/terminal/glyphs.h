#pragma once
// How a CP437 character reaches a terminal: as UTF-8, or, where the locale or
// the console cannot show the glyph, through the terminal's line-drawing set
// (ACS) or a plain ASCII stand-in.
#include <string>

namespace platform::terminal {

enum class GlyphMode { utf8, acs, ascii };

// The VT100 line-drawing character for a CP437 character, or 0 when it has
// none. Double lines use the single-line glyphs.
char acs_char(unsigned char cp437);
// A printable ASCII stand-in for any CP437 character.
char ascii_char(unsigned char cp437);
// Whether the terminal's acsc capability lists the VT100 character.
bool acs_supported(const std::string& acsc, char vt100);

}  // namespace platform::terminal
