#pragma once
// Choosing a laser printer's soft-font file (SOFTFONT).
#include <string>
#include <string_view>

namespace prefs {

// Asks for the directory of the soft fonts, starting from soft_dir (the
// configuration's 30-byte field, which receives the drive and directory
// accepted), then lists the files of that directory with the extension
// ("SFP" portrait, "SFL" landscape), each with the name and height its font
// header gives. Returns the drive, directory and name of the file picked, ""
// when the user backed out of either step.
std::string choose_soft_font_file(std::string& soft_dir, std::string_view extension);

}  // namespace prefs
