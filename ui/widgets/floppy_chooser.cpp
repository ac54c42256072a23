/*
 * Offers the floppy drives that are set up in a menu and returns the one picked, such as "A:".
 * With no drive or just one there is nothing to choose, so the menu is skipped. Callers get an
 * empty string both when no drive is set up and when the menu is left without a pick.
 */
#include "ui/widgets/floppy_chooser.h"

#include <vector>

#include "os/drives.h"
#include "ui/platform/screen.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/popup_menu.h"

namespace widgets {

std::string choose_floppy_drive() {
    std::vector<std::string> drives;
    // The letter is made a string first; adding ":" to a char would be pointer arithmetic, not
    // text.
    for (char letter : os::floppy_letters()) drives.push_back(std::string(1, letter) + ":");
    if (drives.empty()) {
        show_chooser_note(
            "No floppy drive is set up. Name its directory as drive_a (or drive_b) in "
            "ledgerwick.ini.",
            0);
        return {};
    }
    if (drives.size() == 1) return drives.front();
    const platform::ScreenSave saved = platform::save_screen();
    show_function_keys("FC");
    std::vector<std::string> items;
    for (const std::string& d : drives) items.push_back("Drive " + d);
    const ChooserColours colours = chooser_colours();
    const int chosen = show_popup_menu({.title = "Which disk drive?",
                                        .top = 6,
                                        .left = 10,
                                        .width = 21,
                                        .normal_attr = colours.normal,
                                        .highlight_attr = colours.highlight,
                                        .title_attr = colours.title,
                                        .shadow = Shadow::kBelowRight,
                                        .explode = true,
                                        .sound = Sound::kNone,
                                        .mouse = 0,
                                        .first_item = 1},
                                       items);
    platform::restore_screen(saved);
    // Items count from 1 in the order of drives: 2 gives drives[1], the second drive.
    return chosen > 0 ? drives[static_cast<std::size_t>(chosen - 1)] : std::string();
}

}  // namespace widgets
