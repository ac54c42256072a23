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
void write_teletype(std::string_view bytes, int attr);

}  // namespace platform
