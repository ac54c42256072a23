#include "ui/platform/outside_program.h"

#include "ui/platform/backend.h"

namespace platform {

namespace {
// Takes the terminal back even when fn throws.
struct Resume {
    ~Resume() { backend().resume(); }
};
}  // namespace

void run_outside(const std::function<void()>& fn) {
    backend().suspend();
    Resume resume;
    fn();
}

}  // namespace platform
