/*
 * Turns the record numbers of a configuration into printer and font definitions, working on
 * records the caller has already read. Every lookup goes through record_at, so 0, -1 and numbers
 * past the end all give null. recheck_printer first corrects the numbers in the configuration and
 * then calls active_definitions, which therefore sees the moved ones.
 */
#include "data/config_printer.h"

namespace data {

const std::string* record_at(const std::vector<std::string>& records, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > records.size()) {
        return nullptr;
    }
    return &records[static_cast<std::size_t>(number) - 1];
}

std::optional<FontDefinition> font_at(const std::vector<std::string>& records, int number) {
    if (const std::string* r = record_at(records, number)) {
        return decode_font(*r);
    }
    return std::nullopt;
}

ActiveDefinitions active_definitions(const ConfigRecord& c, const std::vector<std::string>& records) {
    ActiveDefinitions out;
    const std::string* printer = record_at(records, c.printer);
    if (printer == nullptr || !is_printer_record(*printer) || (*printer)[0] != kDotMatrixMarker) {
        return out;
    }
    out.printer = decode_printer(*printer);
    if (c.report_font.record > 0) {
        if (std::optional<FontDefinition> font = font_at(records, c.report_font.record)) {
            out.font = *font;
        }
    }
    return out;
}

PrinterCheck recheck_printer(ConfigRecord& c, const std::vector<std::string>& records) {
    PrinterCheck out;
    if (c.printer <= 0) {
        return out;
    }
    const std::string* printer = record_at(records, c.printer);
    // Walks forward to the next printer record. With printer 5 and font records now at 5 and 6, it
    // stops at 7 with shift 2.
    while (printer != nullptr && !is_printer_record(*printer)) {
        ++c.printer;
        ++out.shift;
        printer = record_at(records, c.printer);
    }
    // The font numbers stay as they were here, and the active definitions stay empty.
    if (printer == nullptr) {
        c.printer = 0;
        c.port = 0;
        out.printer_lost = true;
        return out;
    }
    const std::string id = printer->substr(30, kPrinterIdWidth);
    c.printer_id = id;
    if (out.shift > 0) {
        for (FontSlot* slot : {&c.title_font, &c.report_font, &c.wide_font}) {
            if (slot->record <= 0) {
                continue;
            }
            slot->record = static_cast<std::int16_t>(slot->record + out.shift);
            const std::string* font = record_at(records, slot->record);
            // A font record begins with its printer's identifier, so a moved number is kept only
            // if those bytes match.
            if (font == nullptr || font->compare(0, kPrinterIdWidth, id) != 0) {
                slot->record = 0;
            }
        }
    }
    out.active = active_definitions(c, records);
    return out;
}

}  // namespace data
