/*
 * Ties three items of the Preferences menu to the dialogs that run them, as a table built anew on
 * each call.
 */
#include "prefs/preferences_commands.h"

#include "prefs/fiscal_year_dialog.h"
#include "prefs/operating_choices_dialog.h"
#include "prefs/printer_setup_dialog.h"
#include "shell/menus.h"

namespace prefs {

namespace {
// The dispatch entries carry these numbers, so they must agree with the menu's own numbering.
constexpr int kFiscalYearItem = 1;
constexpr int kOperatingChoicesItem = 2;
constexpr int kPrinterItem = 3;
}  // namespace

std::vector<shell::Command> menu_commands() {
    return {
        {.menu = shell::kPreferencesMenu, .item = kFiscalYearItem, .run_preferences = run_fiscal_year_dialog},
        {.menu = shell::kPreferencesMenu,
         .item = kOperatingChoicesItem,
         .run_preferences = run_operating_choices_dialog},
        {.menu = shell::kPreferencesMenu, .item = kPrinterItem, .run_preferences = run_printer_setup_dialog}};
}

}  // namespace prefs
