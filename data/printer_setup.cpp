/*
 * Applies the choices of the printer set-up to the configuration and words the notes on carriage
 * and paper width. The two choose functions change the caller's data in place and return false
 * when nothing differs; the note functions change nothing and return an empty string when there is
 * nothing to say.
 */
#include "data/printer_setup.h"

namespace data {

namespace {

constexpr int kWideColumns = 210;
constexpr int kWideCarriageInches = 15;
constexpr int kNarrowPaperInches = 8;
constexpr int kFewestLinesPerPage = 20;

// A number as the number-to-text conversion writes it: a blank in front of
// a number that is not negative.
std::string number_text(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

}  // namespace

bool choose_printer(ConfigRecord& c, int printer, int port) {
    if (c.printer == printer && c.port == port) {
        return false;
    }
    c.printer = static_cast<std::int16_t>(printer);
    c.port = static_cast<std::int16_t>(port);
    // Only the record numbers are cleared; the slots keep their size and soft-font file.
    c.title_font.record = 0;
    c.report_font.record = 0;
    c.wide_font.record = 0;
    return true;
}

bool choose_font(FontSlot& slot, const FontAnswer& answer) {
    if (answer.record == 0) {
        return false;
    }
    std::string soft_file = slot.soft_file;
    if (answer.record == -1) {
        soft_file = answer.soft_file.substr(0, 30);
        // Padding comes before the comparison: the slot holds 30 bytes, so an unpadded short name
        // would count as changed.
        soft_file.resize(30, ' ');
    }
    if (answer.record == slot.record && answer.size == slot.size && soft_file == slot.soft_file) {
        return false;
    }
    slot.record = static_cast<std::int16_t>(answer.record);
    slot.size = static_cast<std::int16_t>(answer.size);
    slot.soft_file = soft_file;
    return true;
}

int lines_per_page_from_entry(int typed) { return typed < kFewestLinesPerPage ? kFewestLinesPerPage : typed; }

std::string narrow_carriage_note(const PrinterDefinition& p) {
    if (p.carriage_width >= kWideCarriageInches) {
        return "";
    }
    return "The printer you selected has a carriage width of" + number_text(p.carriage_width) +
           " inches which is too narrow to print the Work On-hand report.";
}

std::string wide_paper_note(int carriage_width, int pitch) {
    if (pitch <= 0) {
        return "";
    }
    // Whole inches, rounded down: pitch 12 gives 17, and pitch 24 gives 8, the most that passes
    // without a note.
    const int inches = kWideColumns / pitch;
    if (carriage_width * pitch >= kWideColumns && inches <= kNarrowPaperInches) {
        return "";
    }
    return "You will need" + number_text(inches) +
           "-inch paper to print the Work On-hand/Completed reports using the" + number_text(pitch) +
           "cpi font you have selected.";
}

}  // namespace data
