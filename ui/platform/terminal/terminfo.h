#pragma once
// What terminfo says about the terminal: colours, line drawing, the strings
// that switch screens, and the key sequences it declares.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/platform/terminal/writer.h"

namespace platform::terminal {

struct TermInfo {
    Caps caps;                        // all but the colour mode, which the settings choose too
    int colours = 0;                  // 0, 8, 16 or 256 (also for more)
    bool truecolour = false;          // RGB or Tc, or colors of 2^24
    std::string cursor_colour_reset;  // Cr; set only when Cs is usable too
    std::string enter_screen;         // smcup
    std::string leave_screen;         // rmcup
    std::string enable_acs;           // enacs: makes the line-drawing set reachable
    std::string keypad_on;            // smkx: the keys then send what terminfo declares
    std::string keypad_off;           // rmkx
    std::string cursor_shape_reset;   // Se, or DECSCUSR 0 with Ss alone; empty without Ss
    bool mouse = false;               // the terminal reports mouse events
    std::vector<std::pair<std::string, std::string>> keys;  // sequence -> PC key string
};

// Reads the entry of term (nullptr: $TERM) for the terminal on fd; utf8 says
// whether the locale's character set is UTF-8. An unknown terminal gets a
// plain monochrome ASCII description.
TermInfo load_terminfo(const char* term, int fd, bool utf8);

// Whether $COLORTERM says the terminal takes 24-bit colours.
bool colorterm_truecolour(std::string_view colorterm);

// Whether TERM names the Linux console.
bool is_linux_console(const std::string& term);

// Glyph mode for a terminal: UTF-8 locales draw Unicode, except on the Linux
// console; otherwise the line-drawing set when the terminal has one, else ASCII.
GlyphMode glyph_mode(const std::string& term, bool utf8, bool has_acs);

}  // namespace platform::terminal
