#pragma once
// The rules of the printer set-up that lie beneath its screen: a new printer
// clears the fonts, a font choice replaces its slot, the lines-per-page
// entry, and the two width notes.
#include <string>
#include <string_view>

#include "data/config_record.h"
#include "data/printer_definitions.h"

namespace data {

// Sets the printer and port chosen; when either differs from before, the
// three font record numbers become 0, as the fonts must be chosen again for
// the new printer. Returns whether anything changed.
bool choose_printer(ConfigRecord& c, int printer, int port);

// A font chooser's answer: a record number (above 0), -1 for a soft-font
// file (soft_file names it), 0 for nothing chosen.
struct FontAnswer {
    int record = 0;
    int size = 0;             // chosen point size or pitch, 0 none
    std::string soft_file{};  // when record is -1
};

// Replaces the slot when the answer is not 0 and differs from it in record
// number, size or (for -1) soft-font file; the file name is kept in the
// slot's 30 bytes. Returns whether the slot changed.
bool choose_font(FontSlot& slot, const FontAnswer& answer);

// Lines per page as stored from the two-digit entry: below 20 (an empty
// entry is 0) becomes 20.
int lines_per_page_from_entry(int typed);

// The note for a printer narrower than 15 inches, "" for a wide one.
std::string narrow_carriage_note(const PrinterDefinition& p);

// The note when a 210-column font of the given effective pitch does not fit
// the carriage (width x pitch below 210) or needs paper wider than 8
// inches; "" when it fits or the pitch is 0.
std::string wide_paper_note(int carriage_width, int pitch);

}  // namespace data
