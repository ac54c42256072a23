#pragma once
// Text written at the cursor as the BIOS teletype writes it (what "SCRN:"
// shows of a report): each character in the one attribute, the cursor moving
// on, to the next line after column 80, and the screen scrolling up a line
// at the bottom.
#include <string_view>

namespace platform {

// Carriage return goes to column 1, line feed down a line, backspace back a
// column (not past column 1), the bell rings; every other byte is shown as
// its CP437 character. A new bottom line is blank in the attribute.
//
// A character written into column 80 leaves the cursor there with the wrap
// pending, as the PC's BASIC did: the next character goes to the start of
// the next line, while a carriage return, line feed or backspace moves from
// column 80 with no wrap, so a line of exactly 80 characters and its CR LF
// take one row.
void write_teletype(std::string_view bytes, int attr);

}  // namespace platform
