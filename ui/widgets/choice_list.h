#pragma once
// The one-choice list that the pop-up menu and the scrolling menu run: a box
// of items under a title, a highlight moved by keys and the mouse, Enter or a
// release over an item to choose, Esc or the right button to cancel.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/widgets/list_box.h"

namespace widgets {

struct ChoiceList {
    ListBoxFrame box{};  // its bottom is worked out from visible
    int visible = 1;     // rows of items
    int highlight_attr = 0x70;
    // The pop-up menu wraps Up and Down around the ends; the scrolling menu
    // pages instead, with PgUp, PgDn, Home, End and a scroll bar.
    bool wraps = false;
    std::int16_t mouse = 0;
    bool flash_choice = false;
    int first_item = 1;
};

// Runs the list: the chosen item (from 1), or 0 when cancelled.
int run_choice_list(const ChoiceList& list, const std::vector<std::string>& items);

}  // namespace widgets
