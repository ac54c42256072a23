#pragma once
// Reading PRINTER.DAT, the printer and font definitions that come with the
// program, and the lists its choosers show.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "data/printer_definitions.h"

namespace data {

inline constexpr std::string_view kPrinterFileName = "PRINTER.DAT";

struct PrinterFile {
    std::vector<std::string> records;
    std::size_t part_record_bytes = 0;  // bytes after the last whole record
};

// Reads the file at the DOS path `name` (the configuration numbers its
// records with 16-bit integers, so no more than 32,767 records are read).
// Returns kOk or the DOS error.
[[nodiscard]] base::Status read_printer_file(std::string_view name, PrinterFile& out);

// Reads PRINTER.DAT as the load of the configuration finds it: from the
// current directory, else from program_dir (a DOS directory ending in "\",
// may be empty). name is set to the file tried last, for messages. Returns
// kOk or the DOS error (kFileNotFound when neither is there).
[[nodiscard]] base::Status read_program_printer_file(std::string_view program_dir, PrinterFile& out,
                                                     std::string& name);

// The problem a file that was read shows, for the user; "" when none.
std::string printer_file_problem(std::string_view name, const PrinterFile& file);

// The choosers list at most this many entries, the first ("«None»", or
// "«Select a soft font»" for a laser printer) included.
inline constexpr std::size_t kMaxChooserEntries = 50;

// Which printers the printer chooser lists.
enum class PrinterFilter { kLaser, kDotMatrix, kBoth };

struct PrinterChoice {
    int record = 0;      // record number in PRINTER.DAT
    std::string name{};  // trimmed, without the kind marker
};

// The printers of the file that pass the filter, in file order, no more
// than fit the list after "«None»".
std::vector<PrinterChoice> printer_choices(const std::vector<std::string>& records, PrinterFilter filter);

// The list entry (from 1, "«None»" being 1) highlighted at first for the
// configured printer number.
int first_printer_entry(const std::vector<PrinterChoice>& choices, int configured_printer);

struct FontChoice {
    int record = 0;
    std::string name{};  // trimmed
    int pitch = 0;       // FontPitch
};

// The fonts of the printer in record `printer_record`: the records directly
// after it that start with its identifier, no more than fit the list (after
// "«Select a soft font»" for a laser printer). Empty when the printer has no
// fonts or the record is no printer.
std::vector<FontChoice> font_choices(const std::vector<std::string>& records, int printer_record);

}  // namespace data
