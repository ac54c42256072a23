#pragma once
// The re-check of the configured printer and fonts against PRINTER.DAT
// (108-byte records, numbered from 1). Printer records start with "." (dot
// matrix) or ">" (laser); font records start with the 6-character identifier
// of their printer and follow its printer record.
#include <cstddef>
#include <string>
#include <vector>

#include "data/config_record.h"

namespace data {

inline constexpr std::size_t kPrinterRecordSize = 108;

struct PrinterCheck {
    int shift = 0;               // how far the four record numbers moved
    bool printer_lost = false;   // the printer number led past the last record
    std::string active_printer;  // the dot-matrix printer's record, else ""
    std::string active_font;     // its 80-column font record, else ""
};

// Splits a PRINTER.DAT image into its records; a part record at the end is
// not a record.
std::vector<std::string> printer_records(const std::string& file_bytes);

// Finds the configured printer again when records were inserted ahead of it,
// moves the three font numbers by the same amount, and drops a font that no
// longer belongs to the printer. Changes c; the caller saves when shift > 0.
PrinterCheck recheck_printer(ConfigRecord& c, const std::vector<std::string>& records);

}  // namespace data
