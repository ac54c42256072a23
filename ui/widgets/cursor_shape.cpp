/*
 * Reduces a scan-line range to block or underline and always makes the cursor visible; a reversed
 * range gives the underline.
 */
#include "ui/widgets/cursor_shape.h"

#include "ui/platform/video.h"

namespace widgets {

void set_cursor_lines(int first, int last) {
    platform::set_cursor_insert(first <= last && last - first + 1 >= 4);
    platform::show_cursor(true);
}

}  // namespace widgets
