/*
 * Reads PRINTER.DAT into memory in one piece and builds from its records the lists of printers and
 * fonts to choose from. The record vector of a PrinterFile feeds the list functions, where a
 * record's number is its vector index plus 1. The entries of both lists carry that number, so a
 * choice still leads to its record after filtering.
 */
#include "data/printer_file.h"

#include <algorithm>
#include <cstdint>

#include "base/text.h"
#include "data/config_printer.h"
#include "os/file_services.h"

namespace data {

using base::Status;

namespace {

// A whole multiple of the record size (3,538,836 bytes), so cutting a longer file here leaves no
// part record.
constexpr std::uint64_t kPrinterFileLimit = 32767 * kPrinterRecordSize;

}  // namespace

Status read_printer_file(std::string_view name, PrinterFile& out) {
    // The result is emptied first, so a failed read leaves no records from an earlier call.
    out = PrinterFile{};
    int fd = -1;
    std::uint64_t size = 0;
    if (const Status rc = os::open_file(name, 0, fd, size); rc != Status::kOk) {
        return rc;
    }
    std::string bytes(static_cast<std::size_t>(std::min(size, kPrinterFileLimit)), '\0');
    const Status rc = bytes.empty() ? Status::kOk : os::read_at(fd, 0, bytes.data(), bytes.size());
    // The file was only read: a failed close loses nothing.
    base::ignore_status(os::close_file(fd));
    if (rc != Status::kOk) {
        return rc;
    }
    out.records = printer_records(bytes);
    out.part_record_bytes = bytes.size() % kPrinterRecordSize;
    return Status::kOk;
}

Status read_program_printer_file(std::string_view program_dir, PrinterFile& out, std::string& name) {
    name = std::string(kPrinterFileName);
    Status rc = read_printer_file(name, out);
    // Only a missing file leads on to program_dir; another error in the current directory is
    // returned as it is.
    if (rc == Status::kFileNotFound && !program_dir.empty()) {
        name = std::string(program_dir) + std::string(kPrinterFileName);
        rc = read_printer_file(name, out);
    }
    return rc;
}

std::string printer_file_problem(std::string_view name, const PrinterFile& file) {
    if (file.part_record_bytes == 0) {
        return "";
    }
    return std::string(name) + " is damaged: it ends with " + std::to_string(file.part_record_bytes) +
           " bytes of a part record (its records are " + std::to_string(kPrinterRecordSize) +
           " bytes), which are left out.";
}

std::vector<PrinterChoice> printer_choices(const std::vector<std::string>& records, PrinterFilter filter) {
    std::vector<PrinterChoice> out;
    // One place is kept for «None», so the list ends at 49 printers.
    for (std::size_t i = 0; i < records.size() && out.size() + 1 < kMaxChooserEntries; ++i) {
        const std::string& r = records[i];
        const bool wanted = (r[0] == kLaserMarker && filter != PrinterFilter::kDotMatrix) ||
                            (r[0] == kDotMatrixMarker && filter != PrinterFilter::kLaser);
        if (wanted) {
            out.push_back({static_cast<int>(i + 1), base::trim_field(decode_printer(r).name)});
        }
    }
    return out;
}

int first_printer_entry(const std::vector<PrinterChoice>& choices, int configured_printer) {
    // With printers in records 1, 5 and 9 and number 5 configured, two are counted and the result
    // is entry 3, the printer of record 5; with 0 configured it is entry 1.
    const auto below = std::count_if(choices.begin(), choices.end(),
                                     [&](const PrinterChoice& c) { return c.record <= configured_printer; });
    return 1 + static_cast<int>(below);
}

std::vector<FontChoice> font_choices(const std::vector<std::string>& records, int printer_record) {
    std::vector<FontChoice> out;
    const std::string* printer = record_at(records, printer_record);
    if (printer == nullptr || !is_printer_record(*printer)) {
        return out;
    }
    const PrinterDefinition p = decode_printer(*printer);
    // A laser printer's list starts with "«Select a soft font»".
    const std::size_t room = kMaxChooserEntries - (p.type == PrinterType::kLaser ? 1 : 0);
    for (int n = printer_record + 1; out.size() < room; ++n) {
        const std::string* r = record_at(records, n);
        // The first record that does not match ends the list, so fonts placed behind another
        // printer are not found. All six identifier bytes are compared, blanks included.
        if (r == nullptr || is_printer_record(*r) || r->compare(0, kPrinterIdWidth, p.id) != 0) {
            break;
        }
        const FontDefinition f = decode_font(*r);
        out.push_back({n, base::trim_field(f.name), f.pitch});
    }
    return out;
}

}  // namespace data
