/*
 * Shows the final screen and then ends the process in a fixed order: wait for a key, run the
 * emergency hooks, end the terminal session, call g_end. g_end is a replaceable function pointer
 * shared by the whole program, and std::_Exit stands behind it.
 */
#include "ui/widgets/error_screen.h"

#include <cstdlib>

#include "base/cp437.h"
#include "base/format_mask.h"
#include "os/emergency.h"
#include "ui/platform/backend.h"
#include "ui/platform/screen.h"
#include "ui/platform/wait_for_key.h"
#include "ui/widgets/dialog_sounds.h"
#include "ui/widgets/error_screen_text.h"

namespace widgets {

using base::operator""_cp;

namespace {

constexpr int kExitStatus = 1;
constexpr int kNormal = 0x07;
constexpr int kBright = 0x0F;

// std::exit still runs atexit handlers and the destructors of static objects, unlike std::_Exit.
[[noreturn]] void leave_process(int status) { std::exit(status); }

ProgramEnd g_end = leave_process;

void line(int row, const std::string& text, int attr) { platform::write_text(text, row, 1, attr); }

}  // namespace

// A null end selects the default, so g_end can be called unchecked.
void set_program_end(ProgramEnd end) { g_end = end ? end : leave_process; }
void reset_program_end() { g_end = leave_process; }

void show_error_screen(int number, const std::string& routine) {
    platform::fill_rect(platform::kWholeScreen, ' ', kNormal);
    platform::show_cursor(false);
    tone_ticks(200, 3);
    line(4, "Something unexpected has happened.", kNormal);
    line(6, base::print_using("Error ── ### &"_cp, {number, error_text(number)}), kBright);
    line(7, base::print_using("Module ─ &"_cp, {routine}), kBright);
    line(9, "Possible solution: " + solution_text(number), kBright);
    line(11, "Please make a note of the error number, module, and what you were doing, or", kNormal);
    line(12, "print this screen (Shift-PrtScn, or a screenshot of this window), and pass", kNormal);
    line(13, "the note to your Ledgerwick supplier, who will help you put the data right.", kNormal);
    line(15, "The program will now stop.", kNormal);
    line(17, "Press a key when you are ready.", kNormal);
    platform::wait_for_key(0);
    // The hooks come before g_end, which may throw; the data files are thus closed by then, and
    // the terminal is given back after them.
    os::run_emergency_hooks();
    platform::backend().end_session();
    g_end(kExitStatus);
    // An end that returned must still not let the failed operation go on.
    std::_Exit(kExitStatus);
}

}  // namespace widgets
