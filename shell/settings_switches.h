#pragma once
// The sound, mouse and colour switches of the settings file, put into effect
// on the speaker, the mouse driver and the screen.
#include "data/settings.h"

namespace shell {

// Sound on or off; mouse off makes mouse_present 0 whatever the terminal
// reports (the mouse is reset before the settings are read), and so does
// running inside GNU screen unless the file says "mouse = on"; the PC's
// colour values or the terminal's palette.
void apply_switches(const data::Settings& s);

}  // namespace shell
