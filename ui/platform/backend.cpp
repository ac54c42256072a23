#include "ui/platform/backend.h"

#include "ui/platform/headless.h"

namespace platform {

namespace {
const Backend* g_backend = nullptr;
WakeSource g_wake;
}

void install_backend(const Backend& b) {
    g_backend = &b;
    os::set_wall_clock_source(b.wall_clock);
}

const Backend& backend() {
    if (!g_backend) install_backend(headless::backend());
    return *g_backend;
}

void set_wake_source(const WakeSource& source) { g_wake = source; }

int wake_descriptor() { return g_wake.descriptor ? g_wake.descriptor() : -1; }

void flush() { backend().present(); }

void idle(std::int64_t deadline_us) {
    const Backend& b = backend();
    const bool news = g_wake.on_wake && g_wake.on_wake();
    b.present();
    if (!news) b.wait_input(deadline_us);
}

void pass_time_until(std::int64_t deadline_us) {
    const Backend& b = backend();
    b.present();
    b.sleep_until(deadline_us);
}

std::int64_t now_us() { return backend().now_us(); }

}  // namespace platform
