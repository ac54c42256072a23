/*
 * Finds the command behind a menu choice and runs it between saving and restoring the screen. An
 * unknown choice does nothing.
 */
#include "shell/dispatch.h"

#include "shell/program_state.h"
#include "shell/startup_steps.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"

namespace shell {

namespace {
std::vector<Command> g_table;
}

std::vector<Command>& command_table() { return g_table; }
void reset_command_table() { g_table.clear(); }

const Command* find_command(int menu, int item) {
    // Entries with neither function count as absent, and the first match wins. The pointer leads
    // into g_table, so changing the table can invalidate it.
    for (const Command& c : g_table)
        if (c.menu == menu && c.item == item && (c.run || c.run_preferences)) return &c;
    return nullptr;
}

void dispatch(int menu, int item) {
    const Command* c = find_command(menu, item);
    if (!c) return;
    saved_screen = platform::save_screen();
    if (c->run) {
        c->run();
    } else {
        int key = c->run_preferences();
        run_step(key == platform::kF1 ? data_steps().save_configuration : data_steps().load_configuration);
    }
    platform::restore_screen(saved_screen);
}

}  // namespace shell
