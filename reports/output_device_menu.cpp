/*
 * Reduces the choice of a report's destination to one string, which the caller can open as a
 * device or file name. A pop-up list gives the kind of device, and the printer and disk file
 * branches then do their own checking or asking. An empty string stands for every way of backing
 * out, so callers have one case to test.
 */
#include "reports/output_device_menu.h"

#include "data/config.h"
#include "data/printer_ports.h"
#include "reports/report_screen.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/file_dialog.h"
#include "ui/widgets/mouse_calls.h"
#include "ui/widgets/popup_menu.h"

namespace reports {

namespace {

// The values are the list's own entry numbers, with 0 for a list left without a choice, so their
// order must match the items in ask_device.
enum Device : int { kCancelled = 0, kScreen, kPrinter, kDiskFile };

int ask_device() {
    const widgets::ChooserColours c = widgets::chooser_colours();
    // The pointer is shown just for the list and hidden again before the choice is acted on.
    widgets::mouse_show(platform::mouse_present);
    const int chosen = widgets::show_popup_menu({.title = "Select Output Device",
                                                 .top = 8,
                                                 .left = 29,
                                                 .width = 24,
                                                 .normal_attr = c.normal,
                                                 .highlight_attr = c.highlight,
                                                 .title_attr = c.title,
                                                 .mouse = platform::mouse_present},
                                                {"Screen", "Printer", "Disk file"});
    widgets::mouse_hide(platform::mouse_present);
    return chosen;
}

std::string ask_file_name() {
    const widgets::ChosenFiles file =
        widgets::ask_files({.use = widgets::FileUse::kWrite,
                            .title = "Enter File Name",
                            .message = "Enter the file name, including drive & path if desired.",
                            .mouse = platform::mouse_present});
    // The two parts are joined with nothing between them, so the directory has to bring its own
    // closing separator.
    return file.names.empty() ? "" : file.directory + file.names.front();
}

}  // namespace

std::string choose_output_device() {
    for (;;) {
        switch (ask_device()) {
            case kScreen:
                return std::string(data::kScreenDevice);
            case kPrinter:
                // When the wait is given up, the break leaves the switch but not the loop, and the
                // list opens again.
                if (wait_for_printer(data::program_config.port))
                    return data::port_device_name(data::program_config.port);
                break;
            case kDiskFile:
                // Backing out of the file dialog does not reopen the list: the empty name goes
                // straight to the caller as a cancel.
                return ask_file_name();
            default:
                return "";
        }
    }
}

}  // namespace reports
