#include "os/emergency.h"

#include <vector>

namespace os {

namespace {
std::vector<void (*)()> g_hooks;
}

void on_emergency_exit(void (*hook)()) {
    if (hook) g_hooks.push_back(hook);
}

void run_emergency_hooks() {
    // Taken out first so that a hook that ends up here again does nothing.
    std::vector<void (*)()> hooks;
    hooks.swap(g_hooks);
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
}

void clear_emergency_hooks() { g_hooks.clear(); }

}  // namespace os
