#pragma once

namespace widgets {

// Sets the text cursor from a PC scan-line range (0 top, 7 bottom): a range of
// four lines or more shows as a block, anything thinner as an underline.
void set_cursor_lines(int first, int last);

}  // namespace widgets
