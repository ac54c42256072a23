#include "prefs/preferences_commands.h"

#include "prefs/fiscal_year_dialog.h"
#include "prefs/operating_choices_dialog.h"
#include "shell/menus.h"

namespace prefs {

namespace {
constexpr int kFiscalYearItem = 1;
constexpr int kOperatingChoicesItem = 2;
}  // namespace

std::vector<shell::Command> menu_commands() {
    return {
        {.menu = shell::kPreferencesMenu, .item = kFiscalYearItem, .run_preferences = run_fiscal_year_dialog},
        {.menu = shell::kPreferencesMenu,
         .item = kOperatingChoicesItem,
         .run_preferences = run_operating_choices_dialog}};
}

}  // namespace prefs
