/*
 * Passes a scrolling menu's options to run_choice_list and returns its answer as it comes. No
 * state is kept between calls.
 */
#include "ui/widgets/scrolling_menu.h"

#include "ui/widgets/choice_list.h"

namespace widgets {

int run_scrolling_menu(const ScrollingMenu& menu, const std::vector<std::string>& items) {
    // Unlike the pop-up menu, visible is the caller's own number and not the item count, so the
    // list may be longer than its window. The highlight does not wrap, and the frame is double
    // across and single down.
    return run_choice_list({.box = {.title = menu.title,
                                    .top = menu.top,
                                    .left = menu.left,
                                    .width = menu.width,
                                    .normal_attr = menu.normal_attr,
                                    .title_attr = menu.title_attr,
                                    .frame = FrameStyle::kDoubleAcross,
                                    .shadow = menu.shadow,
                                    .explode = menu.explode,
                                    .sound = menu.sound},
                            .visible = menu.visible,
                            .highlight_attr = menu.highlight_attr,
                            .wraps = false,
                            .mouse = menu.mouse,
                            .flash_choice = menu.flash_choice,
                            .first_item = menu.first_item},
                           items);
}

}  // namespace widgets
