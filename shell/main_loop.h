#pragma once
// Start-up, the menu loop and the exit of the program.
#include <string>

#include "shell/menus.h"

namespace shell {

// What the menu loop works with, set up at start-up.
struct MenuState {
    widgets::MenuTables tables;
    std::string bar;
    int menu = 1;
    int item = 1;
    int selected_attr = 0;
    int disabled_attr = 0;
};

// Runs the whole program: start-up, the menu loop until File/Exit, the exit.
// Returns the process exit status (1 when FKEY.LST is missing).
int run_program();

// Sets the enabled flags that depend on the data, the printer and on which
// commands are built.
void set_enabled_flags(widgets::MenuTables& t, const widgets::MenuTables& defined);

// The menu loop: one pass per command, until File/Exit.
void main_loop(MenuState& s);

}  // namespace shell
