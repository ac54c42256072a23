#pragma once
// What must happen before the program is ended from outside (SIGINT, SIGTERM,
// SIGHUP): data files are closed first, then the terminal is given back.
namespace os {

// Registers a hook; hooks run once, the last registered first.
void on_emergency_exit(void (*hook)());
void run_emergency_hooks();
// Forget every hook (tests).
void clear_emergency_hooks();

}  // namespace os
