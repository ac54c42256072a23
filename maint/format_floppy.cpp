/*
 * Formats a floppy through an outside program. The companion is tried first and, once started,
 * ends the command whatever its result; without it the user picks a drive, the settings give that
 * drive's command, and the user must agree to the erasure. Both ways end in run_formatter, which
 * hands over the terminal and turns the outcome into a note. Cancelling the drive choice or
 * refusing the erasure ends the command with no program run.
 */
#include "maint/format_floppy.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/status.h"
#include "data/settings.h"
#include "os/file_services.h"
#include "os/memory_figures.h"
#include "os/run_program.h"
#include "os/search_path.h"
#include "ui/platform/colour.h"
#include "ui/platform/outside_program.h"
#include "ui/platform/screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/floppy_chooser.h"
#include "ui/widgets/function_key_bar.h"
#include "ui/widgets/message_box.h"

namespace maint {

namespace {

using base::operator""_cp;
using base::Status;

constexpr const char* kCompanion = "DKP.EXE";
// The companion runs only when more than this is free.
constexpr std::uint64_t kCompanionMemory = 150'000;

constexpr std::string_view kChooseDrive =
    "Choose the floppy disk drive in which to format (make blank) a disk or press «Esc» to cancel."_cp;

// Shown when the settings hold no command for the chosen drive; nothing has been erased or started
// by then.
std::string no_formatter_note(const std::string& drive) {
    return "No formatter is set up for drive " + drive +
           ". Name its command as formatter in ledgerwick.ini, for example:~formatter = mformat -i "
           "/home/ann/floppy.img ::";
}

// Runs a formatter with the terminal given over to it, and says so when it
// could not be started or did not succeed; success_note, when not empty,
// when it did.
void run_formatter(const std::vector<std::string>& argv, const std::string& success_note) {
    // argv must not be empty, since its first entry names the program in the notes; both callers
    // see to that. The two results are filled in by the callback and read only after run_outside
    // returns.
    Status status = Status::kOk;
    int exit_code = 0;
    platform::run_outside([&] { status = os::run_program(argv, exit_code); });
    const std::string name = base::to_cp437(argv.front());
    // The start status is judged before the exit code, which says something only about a program
    // that ran. A started program ending with 1 gets the exit code note; one ending with 0 gets
    // success_note, or no note when that is empty.
    if (status == Status::kFileNotFound)
        widgets::show_note("The formatter " + name + " was not found.");
    else if (status != Status::kOk)
        widgets::show_note("The formatter " + name + " could not be started (error " +
                           base::to_string(status) + ").");
    else if (exit_code != 0)
        widgets::show_note("The formatter " + name + " ended with exit code " + std::to_string(exit_code) +
                           ": the disk may not be formatted.");
    else if (!success_note.empty())
        widgets::show_note(success_note);
}

// The settings' formatter, unlike DOS's FORMAT, asks nothing before it starts.
bool erase_agreed(const std::string& drive) {
    return widgets::show_message({.row = 10,
                                  .column = 20,
                                  .width = 40,
                                  .kind = widgets::MessageKind::kYesNo,
                                  .sound = widgets::Sound::kTick,
                                  .mouse = platform::mouse_present},
                                 "All data on the disk in " + drive + " will be erased. Format it?");
}

// The companion's host path, or "" when it is on no PATH entry.
std::string find_companion() {
    const std::string dir = os::search_path(kCompanion);
    std::string host;
    // The empty test comes first, so that a bare DKP.EXE is not resolved when the search found no
    // directory.
    if (dir.empty() || os::resolve_path(dir + kCompanion, host) != Status::kOk) return {};
    return host;
}

}  // namespace

void run_format_floppies() {
    // With exactly 150,000 bytes free the companion is passed over, and the drive chooser follows
    // as if it were not installed.
    if (const std::string companion = find_companion();
        !companion.empty() && os::free_memory_bytes() > kCompanionMemory) {
        run_formatter({companion}, "");  // it has told the user itself
        return;
    }
    const platform::ScreenSave saved = platform::save_screen();
    widgets::show_message({.row = 6,
                           .column = 35,
                           .width = 35,
                           .kind = widgets::MessageKind::kMessage,
                           .sound = widgets::Sound::kNone,
                           .mouse = widgets::kResetMouse},
                          std::string(kChooseDrive));
    const std::string drive = widgets::choose_floppy_drive();
    // Restored before the choice is looked at, so that the prompt and the chooser also disappear
    // after a cancel.
    platform::restore_screen(saved);
    if (drive.empty()) return;
    const std::vector<std::string> command = data::formatter_command(data::settings(), drive.front());
    if (command.empty()) {
        widgets::show_note(no_formatter_note(drive));
        return;
    }
    // Asked only now, when a command is known to exist, so nobody agrees to an erasure that cannot
    // start.
    if (!erase_agreed(drive)) return;
    // The formatter writes straight to the terminal: it gets a blank screen with the cursor at the
    // top left.
    platform::fill_rect(platform::kWholeScreen, ' ', platform::colour_attr(7, 0));
    widgets::show_function_keys("F^");
    platform::locate(1, 1);
    run_formatter(command, "The disk in " + drive + " has been formatted.");
}

}  // namespace maint
