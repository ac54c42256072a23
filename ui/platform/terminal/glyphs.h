#pragma once
// How a CP437 character reaches a terminal: as UTF-8, or, where the locale or
// the console cannot show the glyph, through the terminal's line-drawing set
// (ACS) or a plain ASCII stand-in.
#include <array>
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

// The characters of a one-byte locale: the locale's byte for each CP437
// character it has (0 where it has none), from the Unicode of its bytes
// 0x80-0xFF (0 where a byte is no character), as the C library converts them.
using LocaleGlyphs = std::array<char, 256>;
LocaleGlyphs locale_glyphs(const std::array<char32_t, 128>& upper_half);
// Box drawing and block elements: they keep to the line-drawing set.
bool is_box_drawing(unsigned char cp437);

}  // namespace platform::terminal
