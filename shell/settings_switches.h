#pragma once
// The sound and mouse switches of the settings file, put into effect on the
// speaker and the mouse driver.
#include "data/settings.h"

namespace shell {

// Sound on or off; mouse off makes mouse_present 0 whatever the terminal
// reports (the mouse is reset before the settings are read).
void apply_switches(const data::Settings& s);

}  // namespace shell
