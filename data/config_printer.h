#pragma once
// The re-check of the configured printer and fonts against PRINTER.DAT at
// each load, and the active definitions (ActivePrinter, ActiveFont) whose
// control strings the reports send.
#include <optional>
#include <string>
#include <vector>

#include "data/config_record.h"
#include "data/printer_definitions.h"

namespace data {

// The definitions the reports send control strings from: the configured
// printer when it is a dot-matrix printer, and its 80-column font; both empty
// (nothing is sent) for a laser printer or when none is set up.
struct ActiveDefinitions {
    PrinterDefinition printer;
    FontDefinition font;

    bool operator==(const ActiveDefinitions&) const = default;
};

struct PrinterCheck {
    int shift = 0;              // how far the four record numbers moved
    bool printer_lost = false;  // the printer number led past the last record
    ActiveDefinitions active;
};

// Record `number` (from 1), or nothing when there is no such record.
const std::string* record_at(const std::vector<std::string>& records, int number);

// The font definition in record `number`; nothing for 0, -1 (a soft font) or
// a number past the end.
std::optional<FontDefinition> font_at(const std::vector<std::string>& records, int number);

// The active definitions for the record numbers of c as they stand: at a
// load after the re-check, and when the printer set-up is accepted.
ActiveDefinitions active_definitions(const ConfigRecord& c, const std::vector<std::string>& records);

// Finds the configured printer again when records were inserted ahead of it,
// moves the three font numbers by the same amount, and drops a font that no
// longer belongs to the printer. Changes c; the caller saves when shift > 0.
PrinterCheck recheck_printer(ConfigRecord& c, const std::vector<std::string>& records);

}  // namespace data
