/*
 * Leads the user from a directory to one font file in two steps. The directory kept in the
 * configuration seeds the path dialog, and the accepted one is written back and then searched,
 * with a callback that reads each font's header for the list.
 */
#include "prefs/soft_font_chooser.h"

#include <vector>

#include "base/text.h"
#include "data/soft_font.h"
#include "os/dos_path.h"
#include "ui/platform/shared_state.h"
#include "ui/widgets/file_chooser.h"
#include "ui/widgets/path_dialog.h"

namespace prefs {

namespace {

constexpr std::size_t kSoftDirWidth = 30;

// The list's description of a font file: its name and height, or why it has none.
std::string font_file_description(const std::string& file) {
    const data::SoftFontInfo info = data::read_soft_font_info(file);
    if (!info.ok) return info.error;
    // A height of 0 or less is left out: "Helv" with 12 gives "Helv 12 points", with 0 just
    // "Helv".
    return info.points > 0 ? info.name + " " + std::to_string(info.points) + " points" : info.name;
}

}  // namespace

std::string choose_soft_font_file(std::string& soft_dir, std::string_view extension) {
    const os::DosPath start = os::parse_dos_path(base::trim_field(soft_dir));
    widgets::DrivePath path{.drive = start.drive, .directory = start.directory};
    if (!widgets::ask_path({.prompt = "Enter the drive & path containing your laser printer soft fonts.",
                            .mouse = platform::mouse_present},
                           path)) {
        return "";
    }
    const std::string dir = path.drive + path.directory;
    // The field is updated before the list opens, so the new directory stays even when no file is
    // picked. It is kept at exactly 30 bytes: a 9-character path is followed by 21 NULs. The
    // search below uses the uncut dir.
    soft_dir = dir.substr(0, kSoftDirWidth);
    soft_dir.resize(kSoftDirWidth, '\0');
    const std::vector<std::string> names =
        widgets::choose_files({.pattern = dir + "*." + std::string(extension),
                               .display = widgets::DisplayForm::kNameThenDescription,
                               .mouse = platform::mouse_present,
                               .describe = font_file_description});
    return names.empty() ? "" : dir + names.front();
}

}  // namespace prefs
