/*
 * Completes a typed path, looks it up and turns the status found into success, a message box or an
 * offer to make the directory. ensure_path works on a copy and writes the full form back to the
 * caller's path only on success, so after a false result the path is still as typed. Each false
 * result has been explained in a box or follows the user's No, so callers need not report it
 * again.
 */
#include "ui/widgets/ensure_path.h"

#include "base/cp437.h"
#include "os/directories.h"
#include "os/dos_path.h"
#include "ui/widgets/chooser_style.h"
#include "ui/widgets/message_box.h"

namespace widgets {

using base::operator""_cp;
using base::Status;

namespace {

std::string number_text(Status s) { return " " + std::to_string(base::status_number(s)); }

// True only when the levels were made. A No and a failed creation both give false, the failure
// after a note that names failed_at.
bool offer_to_create(const std::string& path, std::int16_t mouse) {
    const bool yes = show_message(
        {.row = 14, .column = 15, .width = 50, .kind = MessageKind::kYesNo, .mouse = mouse},
        std::string("Directory Not Found■"_cp) + path + " does not exist. Do you want to create it?");
    if (!yes) return false;
    std::string failed_at;
    if (const Status rc = os::make_directory_levels(path, failed_at); rc != Status::kOk) {
        show_chooser_note("DOS error" + number_text(rc) + " has occured in attempting to access " + failed_at,
                          mouse);
        return false;
    }
    return true;
}

}  // namespace

bool ensure_path(std::string& path, const PathCheck& check) {
    std::string given = path;
    if (given.empty() || given.back() != '\\') given += '\\';
    const os::DosPath parts = os::parse_dos_path(given);
    // path itself is tested, since an empty one has already become "\" in given.
    if (path.empty() || parts.problem != os::PathProblem::kNone || parts.directory.empty() ||
        !parts.name.empty()) {
        show_chooser_note(std::string("Bad path name■Follow DOS rules: Proper format is |d:\\path\\| such as "
                                      "|C:\\DATA\\|~~A drive letter is optional. Directory names may be 1-8 "
                                      "characters in length."_cp),
                          check.mouse);
        return false;
    }
    const std::string full = parts.drive + parts.directory;
    switch (const Status rc = os::find_directory(full)) {
        case Status::kOk:
            path = full;
            return true;
        case Status::kInvalidDrive:
            show_chooser_note("Drive " + parts.drive + " is an invalid drive letter.", check.mouse);
            return false;
        case Status::kNotReady:
            show_chooser_note(std::string("Drive Error■Place a formatted disk in drive "_cp) + parts.drive +
                                  " or select a different drive.",
                              check.mouse);
            return false;
        case Status::kPathNotFound:
        case Status::kFileNotFound:
            if (check.missing == MissingDirectory::kReport) {
                show_chooser_note(full + " does not exist.", check.mouse);
                return false;
            }
            if (!offer_to_create(full, check.mouse)) return false;
            path = full;
            return true;
        default:
            show_chooser_note("Error" + number_text(rc) + " occured.", check.mouse);
            return false;
    }
}

}  // namespace widgets
