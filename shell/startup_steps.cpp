/*
 * Keeps the single table of steps; a reset replaces it whole, after which run_step finds nothing
 * to call.
 */
#include "shell/startup_steps.h"

namespace shell {

namespace {
DataSteps g_steps;
}

DataSteps& data_steps() { return g_steps; }
void reset_data_steps() { g_steps = DataSteps{}; }

void run_step(void (*step)()) {
    if (step) step();
}

bool run_step(bool (*step)()) { return step ? step() : true; }

}  // namespace shell
