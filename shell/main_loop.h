#pragma once
// Start-up, the menu loop and the exit of the program.
#include <cstdint>
#include <string>

#include "shell/menus.h"

namespace core {

// What the menu loop works with, set up at start-up.
struct MenuState {
    MenuTables tables;
    std::string bar;
    std::int16_t menu = 1;
    std::int16_t item = 1;
    std::int16_t selected_attr = 0;
    std::int16_t disabled_attr = 0;
};

// Runs the whole program: start-up, the menu loop until File/Exit, the exit.
// Returns the process exit status (1 when FKEY.LST is missing).
int run_program();

// Sets the enabled flags that depend on the data, the printer and on which
// commands are built.
void set_enabled_flags(MenuTables& t, const MenuTables& defined);

// The menu loop: one pass per command, until File/Exit.
void main_loop(MenuState& s);

}  // namespace core
