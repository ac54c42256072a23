/*
 * Asks for a path until ensure_path accepts it or the user gives up, then restores the screen in
 * both cases.
 */
#include "ui/widgets/path_dialog.h"

#include "os/dos_path.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/name_dialog.h"

namespace widgets {

bool ask_path(const PathQuestion& question, DrivePath& path) {
    const platform::ScreenSave saved = platform::save_screen();
    // A box of kind kMessage returns at once and stays visible; at row 16 it lies below the
    // dialog, which ends at row 13.
    if (!question.prompt.empty())
        show_message(
            {.row = 16, .column = 17, .width = 49, .kind = MessageKind::kMessage, .mouse = question.mouse},
            question.prompt);
    const NameDialog dialog{.title = "Enter DOS Path Name",
                            .function_keys = "7C",
                            .accept_key = platform::kF7,
                            .mouse = question.mouse};
    draw_name_dialog(dialog);
    std::string text = path.drive + path.directory;
    bool accepted = false;
    while (!accepted && edit_in_name_dialog(dialog, text)) {
        // ensure_path works on a copy, so after a refusal the user goes on editing the text as
        // typed. The caller's path is changed only on success.
        std::string checked = text;
        accepted = ensure_path(checked, {.missing = question.missing, .mouse = question.mouse});
        if (accepted) {
            const os::DosPath parts = os::parse_dos_path(checked);
            path = {parts.drive, parts.directory};
        }
    }
    platform::restore_screen(saved);
    return accepted;
}

}  // namespace widgets
