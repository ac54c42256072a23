/*
 * Turns the options of a short menu into one call of run_choice_list and hands back its result
 * unchanged. It keeps no state and draws nothing itself.
 */
#include "ui/widgets/popup_menu.h"

#include "ui/widgets/choice_list.h"

namespace widgets {

int show_popup_menu(const PopupMenu& menu, const std::vector<std::string>& items) {
    // The window is as tall as the list: 7 items give visible 7, which leaves nothing to scroll
    // to. The list isn't cut here, so the caller keeps it short enough for the screen.
    return run_choice_list({.box = {.title = menu.title,
                                    .top = menu.top,
                                    .left = menu.left,
                                    .width = menu.width,
                                    .normal_attr = menu.normal_attr,
                                    .title_attr = menu.title_attr,
                                    .frame = FrameStyle::kSingle,
                                    .shadow = menu.shadow,
                                    .explode = menu.explode,
                                    .sound = menu.sound},
                            .visible = static_cast<int>(items.size()),
                            .highlight_attr = menu.highlight_attr,
                            .wraps = true,
                            .mouse = menu.mouse,
                            .flash_choice = menu.flash_choice,
                            .first_item = menu.first_item},
                           items);
}

}  // namespace widgets
