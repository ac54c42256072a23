/*
 * Runs the file name dialog as a loop: the text is edited, names_from turns it into a directory
 * and names, and names_usable checks them against the disk. An empty result or a refusal leads
 * back to editing, so only usable names or a cancel end the loop. ask_files saves the screen first
 * and restores it last, which takes down the dialog and the message box.
 */
#include "ui/widgets/file_dialog.h"

#include "base/cp437.h"
#include "os/dos_path.h"
#include "os/file_services.h"
#include "ui/platform/screen.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/ensure_path.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_dialog.h"

namespace widgets {

using base::operator""_cp;

namespace {

// Whether every name may be used as the question asks; says why not.
bool names_usable(const FileQuestion& q, const std::string& directory,
                  const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string full = directory + name;
        const bool exists = os::file_exists(full);
        // Each existing file needs its own Yes, and one No refuses the whole list. A file that
        // does not exist needs no question.
        if (q.use == FileUse::kWrite && exists &&
            !show_message(
                {.row = 14, .column = 20, .width = 40, .kind = MessageKind::kYesNo, .mouse = q.mouse},
                full + " is already on the disk. Do you wish to |erase it| with the new data?"))
            return false;
        if (q.use != FileUse::kWrite && !exists) {
            show_chooser_note(
                full +
                    " does not exist. Verify that the drive & path are correct and re-enter the "
                    "name.",
                q.mouse);
            return false;
        }
    }
    return true;
}

// The names the text gives: itself, or those picked from the list its
// pattern opens. None when it gives none (said in a box).
std::vector<std::string> names_from(const FileQuestion& q, const std::string& text, std::string& directory) {
    const os::DosPath parts = os::parse_dos_path(text);
    if (parts.problem != os::PathProblem::kNone || parts.name.empty()) {
        show_chooser_note(
            std::string("Bad file name■Proper format is |d:\\path\\name.ext| such as |A:TEMP.OUT| "
                        "or |C:\\BIN\\*.EXE|"_cp),
            q.mouse);
        return {};
    }
    // directory is set before the checks that follow, so it may hold a value even when no names
    // are returned.
    directory = parts.drive + parts.directory;
    if (!ensure_path(directory, {.missing = MissingDirectory::kReport, .mouse = q.mouse})) return {};
    if (!parts.has_wildcards()) return {parts.name};
    // An empty choice is passed on as it is and so sends the user back to the name field.
    return choose_files({.pattern = parts.full(),
                         .display = q.display,
                         .several = q.use == FileUse::kReadSeveral,
                         .mouse = q.mouse});
}

}  // namespace

ChosenFiles ask_files(const FileQuestion& question) {
    const platform::ScreenSave saved = platform::save_screen();
    if (!question.message.empty())
        show_message(
            {.row = 16, .column = 17, .width = 49, .kind = MessageKind::kMessage, .mouse = question.mouse},
            question.message);
    const NameDialog dialog{.title = question.title, .function_keys = "FC", .mouse = question.mouse};
    draw_name_dialog(dialog);
    ChosenFiles chosen;
    std::string text = question.default_name;
    while (chosen.names.empty() && edit_in_name_dialog(dialog, text)) {
        // names stays local until it passes; a refused list must not reach chosen, whose names end
        // the loop.
        std::vector<std::string> names = names_from(question, text, chosen.directory);
        if (!names.empty() && names_usable(question, chosen.directory, names))
            chosen.names = std::move(names);
    }
    // A cancel after a refused name would otherwise return the directory of that attempt.
    if (chosen.names.empty()) chosen.directory.clear();
    platform::restore_screen(saved);
    return chosen;
}

}  // namespace widgets
