#pragma once
// The scrolling menu (SCRLMENU): a window of rows onto a longer list.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/widgets/window.h"

namespace widgets {

struct ScrollingMenu {
    std::string title{};  // centred on the row under the top frame; "" leaves it blank
    int top = 1;
    int left = 1;
    int visible = 10;  // rows of items, lowered to the item count
    int width = 30;    // frame included
    int normal_attr = 0x07;
    int highlight_attr = 0x70;
    int title_attr = 0x0F;
    Shadow shadow = Shadow::kNone;
    bool explode = false;
    Sound sound = Sound::kNone;  // the window's sound; any sound also switches the error beep on
    std::int16_t mouse = 0;      // the mouse flag: 0 keyboard only
    bool flash_choice = false;   // the chosen item flashes three times
    int first_item = 1;          // highlighted first
};

// Shows the items in a box from row top to top + visible + 3 (double lines
// across, single down) and lets the user choose: Up and Down move one item,
// PgUp and PgDn one window, Home and End to the ends, the window scrolling
// to keep the highlight in view. A list longer than its window has a scroll
// bar in the right frame column (↑, ░ with the ▓ thumb at the highlight's
// place, ↓): a press on an arrow moves one item, on the track one window.
// Enter, or a release of the left button over an item, chooses. Returns the
// chosen item (from 1), or 0 after Esc or a press of the right button.
int run_scrolling_menu(const ScrollingMenu& menu, const std::vector<std::string>& items);

}  // namespace widgets
