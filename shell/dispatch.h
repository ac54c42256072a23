#pragma once
// The menu commands and the dispatch that runs them between a save and a
// restore of the whole screen.
#include <vector>

namespace shell {

struct Command {
    int menu = 0;
    int item = 0;
    void (*run)() = nullptr;
    // A Preferences command returns the key that ended it: F1 (-59) keeps
    // the changes (Config.KTB is written), any other key throws them away
    // (the configuration is loaded again).
    int (*run_preferences)() = nullptr;
};

// The commands built so far, installed by the program's main (the commands
// live in the layers above this one); a menu item without one is shown
// disabled.
std::vector<Command>& command_table();
void reset_command_table();

const Command* find_command(int menu, int item);

// Saves the screen into saved_screen, runs the command of (menu, item) and
// restores the screen.
void dispatch(int menu, int item);

}  // namespace shell
