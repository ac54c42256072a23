#include "data/config_printer.h"

namespace data {

namespace {

const std::string* record_at(const std::vector<std::string>& records, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > records.size()) {
        return nullptr;
    }
    return &records[static_cast<std::size_t>(number) - 1];
}

bool is_printer_record(const std::string& r) { return r[0] == '.' || r[0] == '>'; }

}  // namespace

std::vector<std::string> printer_records(const std::string& file_bytes) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at + kPrinterRecordSize <= file_bytes.size(); at += kPrinterRecordSize) {
        out.push_back(file_bytes.substr(at, kPrinterRecordSize));
    }
    return out;
}

PrinterCheck recheck_printer(ConfigRecord& c, const std::vector<std::string>& records) {
    PrinterCheck out;
    if (c.printer <= 0) {
        return out;
    }
    const std::string* printer = record_at(records, c.printer);
    while (printer != nullptr && !is_printer_record(*printer)) {
        ++c.printer;
        ++out.shift;
        printer = record_at(records, c.printer);
    }
    if (printer == nullptr) {
        c.printer = 0;
        c.port = 0;
        out.printer_lost = true;
        return out;
    }
    const std::string id = printer->substr(30, 6);
    c.printer_id = id;
    const bool dot_matrix = (*printer)[0] == '.';
    if (dot_matrix) {
        out.active_printer = *printer;
    }
    if (out.shift > 0) {
        for (FontSlot* slot : {&c.title_font, &c.report_font, &c.wide_font}) {
            if (slot->record <= 0) {
                continue;
            }
            slot->record = static_cast<std::int16_t>(slot->record + out.shift);
            const std::string* font = record_at(records, slot->record);
            if (font == nullptr || font->compare(0, 6, id) != 0) {
                slot->record = 0;
            }
        }
    }
    if (dot_matrix && c.report_font.record > 0) {
        if (const std::string* font = record_at(records, c.report_font.record)) {
            out.active_font = *font;
        }
    }
    return out;
}

}  // namespace data
