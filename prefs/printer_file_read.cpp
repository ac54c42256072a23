/*
 * Reads the printer records and turns a failed read into a message box, so that callers need only
 * test the bool.
 */
#include "prefs/printer_file_read.h"

#include "base/status.h"
#include "data/printer_file.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/disk_error_box.h"
#include "ui/widgets/message_box.h"

namespace prefs {

bool read_printer_records(std::string_view program_dir, std::vector<std::string>& records) {
    data::PrinterFile file;
    std::string name;
    const base::Status rc = data::read_program_printer_file(program_dir, file, name);
    // Moved before the status is tested, so the caller's old records are replaced after a failure
    // too.
    records = std::move(file.records);
    if (rc == base::Status::kOk) return true;
    if (rc == base::Status::kFileNotFound) {
        // The name comes from the read itself.
        widgets::show_message({.row = 9,
                               .column = 17,
                               .width = 46,
                               .kind = widgets::MessageKind::kOk,
                               .mouse = platform::mouse_present},
                              name + " not found.");
    } else {
        widgets::show_disk_error(base::status_number(rc));
    }
    return false;
}

}  // namespace prefs
