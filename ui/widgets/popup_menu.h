#pragma once
// The pop-up menu (POPUPMNU): a short list that fits on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/widgets/window.h"

namespace widgets {

struct PopupMenu {
    std::string title{};  // centred on the row under the top frame; "" leaves it blank
    int top = 1;
    int left = 1;
    int width = 20;          // frame included
    int normal_attr = 0x07;  // frame, separator and items
    int highlight_attr = 0x70;
    int title_attr = 0x0F;
    Shadow shadow = Shadow::kNone;
    bool explode = false;
    Sound sound = Sound::kNone;  // the window's sound; any sound also switches the error beep on
    std::int16_t mouse = 0;      // the mouse flag: 0 keyboard only
    bool flash_choice = false;   // the chosen item flashes three times
    int first_item = 1;          // highlighted first
};

// Shows the items in a box from row top to top + count + 3 (frame style
// single) and lets the user choose: Up and Down move the highlight, wrapping
// around the ends; Enter, or a release of the left button over an item,
// chooses; while the left button is held the highlight follows the pointer.
// Returns the chosen item (from 1), or 0 after Esc or a press of the right
// button. Other keys and releases outside the items give the error beep.
int show_popup_menu(const PopupMenu& menu, const std::vector<std::string>& items);

}  // namespace widgets
