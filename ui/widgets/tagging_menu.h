#pragma once
// The tagging menu (SCRLTAG): several entries of a list chosen at once.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/widgets/window.h"

namespace widgets {

struct TaggingMenu {
    std::string title{};  // centred on the row under the top frame; "" leaves it blank
    int top = 1;
    int left = 1;
    int visible = 10;      // rows of items, lowered to the item count
    int width = 30;        // frame included
    std::string button{};  // centred on the row under the items, such as "« Continue »"
    int normal_attr = 0x07;
    int highlight_attr = 0x70;  // the highlighted item
    int marker_attr = 0x0F;     // the tag marks ► and the ▲ ▼ of the separators
    int button_attr = 0x0F;
    int title_attr = 0x0F;
    Shadow shadow = Shadow::kNone;
    bool explode = false;
    Sound sound = Sound::kNone;  // the window's sound; any sound also switches the error beep on
    std::int16_t mouse = 0;      // the mouse flag: 0 keyboard only
};

// Shows the items in a box from row top to top + visible + 5: title, the
// items (a tagged one marked ►), a separator and the button. Up, Down, PgUp,
// PgDn, Home and End move the highlight; Space switches the highlighted
// item's tag and moves on one item; a letter or digit jumps to the first
// item that begins with it (in any case) and scrolls it to the top. Enter or
// a click on the button ends; Esc or a press of the right button cancels and
// clears every tag. A click on an item highlights it and switches its tag; a
// click on the ▲ or ▼ separator scrolls a window back or on.
//
// tags holds the starting tags (missing ones are untagged) and receives the
// final ones, one per item. Returns the number of tagged items, 0 after Esc.
int run_tagging_menu(const TaggingMenu& menu, const std::vector<std::string>& items, std::vector<bool>& tags);

}  // namespace widgets
