/*
 * Finds out where a report should go and turns the answer into a device name and a form for the
 * report channel. A pop-up list gives the kind of device; the two file choices then open a file
 * dialog, and the printer choice waits for the port to be ready. An empty device name is the one
 * sign that the user backed out, whether at the list or at the dialog, so callers must test it
 * before they use the result.
 */
#include "reports/output_device_menu.h"

#include <cctype>
#include <vector>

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

enum class Device { kCancelled, kScreen, kPrinter, kDiskFile, kPdfFile };

constexpr std::size_t kDosNameLength = 8;

// The list's length depends on the menu, so a position cannot stand for a fixed device. With all
// four items position 2 is the printer; with the screen and disk file left out, position 2 is the
// PDF file.
Device ask_device(const DeviceMenu& menu) {
    std::vector<std::string> items;
    std::vector<Device> devices;
    // Adds to both vectors together, which keeps the text and the device at the same index.
    const auto offer = [&](std::string item, Device device) {
        items.push_back(std::move(item));
        devices.push_back(device);
    };
    if (menu.screen_and_disk_file) {
        offer("Screen", Device::kScreen);
    }
    offer("Printer", Device::kPrinter);
    if (menu.screen_and_disk_file) {
        offer("Disk file", Device::kDiskFile);
    }
    offer("PDF file", Device::kPdfFile);
    const widgets::ChooserColours c = widgets::chooser_colours();
    widgets::mouse_show(platform::mouse_present);
    const int chosen = widgets::show_popup_menu({.title = "Select Output Device",
                                                 .top = 8,
                                                 .left = 29,
                                                 .width = 24,
                                                 .normal_attr = c.normal,
                                                 .highlight_attr = c.highlight,
                                                 .title_attr = c.title,
                                                 .mouse = platform::mouse_present},
                                                items);
    widgets::mouse_hide(platform::mouse_present);
    // The menu counts from 1 and the vector from 0. A number outside the list counts as cancelled,
    // and the range is tested before the subtraction so that the index stays valid.
    return chosen >= 1 && chosen <= static_cast<int>(devices.size())
               ? devices[static_cast<std::size_t>(chosen - 1)]
               : Device::kCancelled;
}

// Takes the first name chosen, or gives "" when there is none. The directory and the name are
// joined with nothing between them, so the directory has to bring its own separator.
std::string ask_file_name(std::string default_name) {
    const widgets::ChosenFiles file =
        widgets::ask_files({.use = widgets::FileUse::kWrite,
                            .title = "Enter File Name",
                            .message = "Enter the file name, including drive & path if desired.",
                            .default_name = std::move(default_name),
                            .mouse = platform::mouse_present});
    return file.names.empty() ? "" : file.directory + file.names.front();
}

}  // namespace

// Skips what does not fit instead of stopping at it: "Daily Activity" loses its blank and gives
// DAILYACT.PDF. A name without a single letter or digit gives REPORT.PDF.
std::string pdf_file_name(std::string_view report_name) {
    std::string name;
    for (const char c : report_name) {
        // The character functions need a value that is not negative, hence the unsigned copy; the
        // test against 0x80 keeps out code page characters such as box lines whatever the locale
        // says.
        const auto u = static_cast<unsigned char>(c);
        if (name.size() < kDosNameLength && u < 0x80 && std::isalnum(u)) {
            name += static_cast<char>(std::toupper(u));
        }
    }
    return (name.empty() ? "REPORT" : name) + ".PDF";
}

OutputChoice choose_output_device(const DeviceMenu& menu) {
    for (;;) {
        switch (ask_device(menu)) {
            case Device::kScreen:
                return {.device_name = std::string(data::kScreenDevice)};
            case Device::kPrinter:
                if (wait_for_printer(data::program_config.port))
                    return {.device_name = data::port_device_name(data::program_config.port)};
                // Reached after Stop in the printer box. It leaves the switch but not the loop, so
                // the device list opens again.
                break;
            case Device::kDiskFile:
                return {.device_name = ask_file_name("")};
            case Device::kPdfFile:
                // After Esc in the dialog the form is still PDF but the name is empty, and the
                // empty name is what counts.
                return {.device_name = ask_file_name(pdf_file_name(menu.report_name)),
                        .form = reporting::ReportForm::kPdf};
            default:
                return {};
        }
    }
}

}  // namespace reports
