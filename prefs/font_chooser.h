#pragma once
// Choosing the font of one of the printer set-up's font slots (SELFONTS).
#include <string>
#include <string_view>

#include "data/printer_setup.h"

namespace prefs {

struct FontQuestion {
    std::string_view purpose{};    // "Titles", "Printing" or "Wide Reports", in the list's title
    int printer = 0;               // record number of the printer in PRINTER.DAT
    std::string_view extension{};  // of its soft-font files: "SFP" portrait, "SFL" landscape
};

// Lists the printer's fonts ("Select Laser Font for " + purpose, with
// "«Select a soft font»" first, or "Select Dot Matrix Font for " + purpose)
// and asks for the size of a scalable font. The answer: the font's record
// number and the size chosen (0 when none was asked); -1 and the file for a
// soft font (soft_dir receives its directory); record 0 when nothing was
// chosen: Esc in a list or the size question, a printer without fonts, or
// PRINTER.DAT that cannot be read.
data::FontAnswer choose_slot_font(const FontQuestion& question, std::string_view program_dir,
                                  std::string& soft_dir);

}  // namespace prefs
