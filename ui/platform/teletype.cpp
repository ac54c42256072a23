/*
 * Writes bytes into the shared screen cells at the shared cursor, which it moves in place. Each
 * byte first reads and clears the pending wrap, then acts; only a character stored in column 80,
 * or a bell during a pending wrap, sets it again. The pending row outlives a call, so text may be
 * split between calls.
 */
#include "ui/platform/teletype.h"

#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "ui/platform/video.h"

namespace platform {

namespace {

// The row whose column 80 was written last with the wrap still to come; it
// holds only while the cursor stays on that cell (a move elsewhere drops it).
int g_wrap_pending_row = 0;

bool wrap_pending(const Cursor& at) { return g_wrap_pending_row == at.row && at.col == kCols; }

void line_feed(Cursor& at, int attr) {
    if (at.row < kRows) {
        ++at.row;
        return;
    }
    // scroll_up leaves the cursor at (1, 1) and colours the new line from that corner, so the
    // column is saved and the bottom row refilled with attr.
    const int col = at.col;
    scroll_up(kWholeScreen, 1);
    fill_rect(Rect{.top = kRows, .left = 1, .bottom = kRows, .right = kCols}, ' ', attr);
    at.row = kRows;
    at.col = col;
}

}  // namespace

void write_teletype(std::string_view bytes, int attr) {
    Cursor& at = cursor();
    for (const char c : bytes) {
        const bool pending = wrap_pending(at);
        g_wrap_pending_row = 0;
        switch (c) {
            case '\r':
                at.col = 1;
                break;
            case '\n':
                line_feed(at, attr);
                break;
            case '\b':
                if (at.col > 1) --at.col;
                break;
            case '\a':
                bell();
                if (pending) g_wrap_pending_row = at.row;
                break;
            default:
                // Of 81 characters from column 1, the 80th sets the wrap and the 81st lands in
                // column 1 below.
                if (pending) {
                    at.col = 1;
                    line_feed(at, attr);
                }
                cell(at.row, at.col) = Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(attr)};
                if (at.col < kCols) {
                    ++at.col;
                } else {
                    g_wrap_pending_row = at.row;
                }
        }
    }
}

}  // namespace platform
