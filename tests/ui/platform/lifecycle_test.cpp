// Emergency hooks and the release of the terminal around outside programs.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "os/emergency.h"
#include "ui/platform/headless.h"
#include "ui/platform/outside_program.h"

namespace {

using namespace platform;
namespace hl = platform::headless;

// The hooks capture nothing, so they leave the trace of their order in this global.
std::string g_order;

TEST(Emergency, HooksRunOnceLastRegisteredFirst) {
    os::clear_emergency_hooks();
    g_order.clear();
    os::on_emergency_exit([] { g_order += "files "; });
    os::on_emergency_exit([] { g_order += "index "; });
    // A null hook is accepted and adds nothing to the trace.
    os::on_emergency_exit(nullptr);
    os::run_emergency_hooks();
    // The second run finds nothing left to call, or each word would stand twice.
    os::run_emergency_hooks();
    EXPECT_EQ(g_order, "index files ");
}

TEST(Outside, TerminalIsReleasedAroundTheProgramEvenWhenItFails) {
    hl::reset();
    int during = -1;
    // If the callback never ran, during would still be -1.
    run_outside([&] { during = hl::suspends() - hl::resumes(); });
    EXPECT_EQ(during, 1);
    EXPECT_EQ(hl::resumes(), 1);
    // The resume also happens while the exception passes through to the caller.
    EXPECT_THROW(run_outside([] { throw std::runtime_error("spawn failed"); }), std::runtime_error);
    EXPECT_EQ(hl::suspends(), 2);
    EXPECT_EQ(hl::resumes(), 2);
}

}  // namespace
