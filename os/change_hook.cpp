/*
 * Holds one change hook for the process, answering kOk while none is set, and keeps SIGXFSZ from
 * ending the program.
 */
#include <csignal>

#include "os/file_services.h"

namespace os {

namespace {
ChangeHook g_hook = nullptr;
}

void set_change_hook(ChangeHook hook) { g_hook = hook; }

base::Status pass_change_hook() { return g_hook ? g_hook() : base::Status::kOk; }

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace os
