#pragma once
// Running an outside program: the terminal is given back to it for the time
// it runs and repainted after.
#include <functional>

namespace platform {

// Releases the terminal (normal screen, cursor, echo, no mouse reports), runs
// fn, then takes the terminal back and repaints the whole screen.
void run_outside(const std::function<void()>& fn);

}  // namespace platform
