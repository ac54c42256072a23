/*
 * Draws a button in colours taken from the cell above it, then polls keyboard and mouse in turn
 * until one of them presses it, and blanks its six cells.
 */
#include "ui/widgets/ok_button.h"

#include <algorithm>

#include "base/cp437.h"
#include "ui/platform/backend.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/screen.h"
#include "ui/widgets/dialog_sounds.h"
#include "ui/widgets/mouse_calls.h"

namespace widgets {

using base::operator""_cp;

namespace {

bool ends_sayok(const std::string& key) { return key == "\r" || key == "\x1B" || key == "O" || key == "o"; }

}  // namespace

void wait_for_ok_button(OkButton& button) {
    int& row = button.row;
    int& column = button.column;
    const std::int16_t mouse = button.mouse;
    // Row 2 is the lowest that has a row above to take the colours from.
    row = std::clamp(row, 2, 25);
    column = std::clamp(column, 4, 80);
    const int a = platform::cell(std::max(1, row - 1), column).attr;
    const int b = a / 16;
    int f = a % 16;
    // The text colour becomes the background, so its bright bit is dropped: 0x1F gives f = 7, b =
    // 1 and the attribute 0x71.
    if (f > 7) f -= 8;
    platform::write_text("« Ok »"_cp, row, column - 3, f * 16 + b);
    platform::write_text("O", row, column - 1, f * 16 + (b == 0 ? 15 : b + 8));
    platform::locate(row, column - 1);
    platform::show_cursor(true);
    mouse_place(row, column, mouse);
    mouse_show(mouse);
    platform::flush_keys();
    for (;;) {
        std::string key;
        if (platform::read_key_nowait(key)) {
            if (ends_sayok(key)) break;
            continue;
        }
        const MousePoint p = mouse_read(mouse);
        if (p.buttons != 0) {
            // Waiting for the release keeps one held press from counting again on the next pass;
            // the cell tested is where the press was seen.
            mouse_wait_up(mouse);
            if (p.row == row && p.col >= column - 3 && p.col <= column + 2) break;
            tone_ticks(1024, 1);
            continue;
        }
        platform::idle(-1);
    }
    mouse_hide(mouse);
    platform::show_cursor(false);
    platform::write_text("      ", row, column - 3, a);
}

}  // namespace widgets
