#pragma once
// The sound, mouse and colour switches of the settings file, put into effect
// on the speaker, the mouse driver and the screen.
#include "data/settings.h"

namespace core {

// Sound on or off; mouse off makes MousePresent 0 whatever the terminal
// reports (the mouse is reset before the settings are read); the PC's colour
// values or the terminal's palette.
void apply_switches(const platform::Settings& s);

}  // namespace core
