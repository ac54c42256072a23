/*
 * Loads the configuration in stages, each resting on the one before: the record is read and
 * repaired into program_config, the fiscal year is worked out from it, and the printer numbers are
 * then checked against PRINTER.DAT to give active_printer and active_font. A failure on the way
 * does not stop the load; it adds a text to the list of problems, and defaults or empty
 * definitions stand in.
 */
#include "data/config.h"

#include <algorithm>
#include <cstdint>

#include "data/config_printer.h"
#include "data/config_ranges.h"
#include "data/config_store.h"
#include "data/printer_file.h"

namespace data {

using base::Status;

namespace {

std::string dos_error_text(Status rc) { return " (DOS error " + base::to_string(rc) + ")"; }

// Three outcomes: a missing file is replaced by a saved default record, an unreadable one gives
// defaults in memory without a save here, and a read one is decoded and then repaired.
void read_config_file(std::vector<std::string>& problems) {
    const std::string name = config_store().name;
    std::string bytes;
    const Status rc = config_store().read(bytes);
    if (rc == Status::kFileNotFound) {
        program_config = ConfigRecord{};
        if (const Status w = save_config(); w != Status::kOk) {
            problems.push_back(config_problem("could not be created", w) + ".");
        }
        return;
    }
    if (rc != Status::kOk) {
        program_config = ConfigRecord{};
        problems.push_back(config_problem("could not be read", rc) + ": the default settings are used.");
        return;
    }
    // Only a warning: a short record is still decoded below. Even 0 bytes pass through, giving a
    // record of defaults.
    if (bytes.size() < kConfigRecordSize) {
        problems.push_back(name + " holds " + std::to_string(bytes.size()) + " of its " +
                           std::to_string(kConfigRecordSize) +
                           " bytes: the missing settings were given their defaults.");
    }
    program_config = decode_config(bytes);
    // A value out of its range is never used: the default takes its place,
    // and the file gets it with the next save.
    if (const std::vector<std::string> reset = reset_values_out_of_range(program_config); !reset.empty()) {
        std::string list;
        for (const std::string& r : reset) {
            list += (list.empty() ? "" : "; ") + r;
        }
        problems.push_back(name + " held settings out of their ranges, set to their defaults: " + list + ".");
    }
    // The range check above lets 0 and a blank job letter through, so both are given their working
    // values here, in memory; the next save stores them.
    if (program_config.lines_per_page == 0) {
        program_config.lines_per_page = kLinesPerPageWhenUnset;
    }
    if (program_config.job_letter == " ") {
        program_config.job_letter = "W";
    }
}

// PRINTER.DAT from the current directory, else from the program directory.
// A file that cannot be read leaves no records; its problem is named when a
// printer is set up. Returns whether the file was read.
bool read_definitions(std::string_view program_dir, PrinterFile& file, std::vector<std::string>& problems) {
    std::string name;
    const Status rc = read_program_printer_file(program_dir, file, name);
    if (rc != Status::kOk) {
        if (program_config.printer > 0) {
            problems.push_back("PRINTER.DAT could not be read" + dos_error_text(rc) +
                               ": no printer is set up. Install PRINTER.DAT and choose Preferences/Printer.");
        }
        return false;
    }
    // A problem found in a file that was read is reported, but the result stays true and the
    // records are used.
    if (std::string problem = printer_file_problem(name, file); !problem.empty()) {
        problems.push_back(std::move(problem));
    }
    return true;
}

void set_active(const ActiveDefinitions& active) {
    active_printer = active.printer;
    active_font = active.font;
}

void recheck_printer_file(std::string_view program_dir, std::vector<std::string>& problems) {
    // Taken before recheck_printer, which may change program_config.
    const bool had_printer = program_config.printer > 0;
    PrinterFile file;
    const bool read = read_definitions(program_dir, file, problems);
    // problems.back() is the text read_definitions has just added: it adds one on failure exactly
    // when the printer number is above 0, the same test as had_printer. Changing one condition
    // without the other could pick up an unrelated text, or call back() on an empty list.
    printer_definitions_problem = had_printer && !read ? problems.back() : "";
    const PrinterCheck check = recheck_printer(program_config, file.records);
    set_active(check.active);
    // Without the test of read, an unreadable PRINTER.DAT would be reported a second time as a
    // lost printer.
    if (check.printer_lost && had_printer && read) {
        problems.push_back(
            "The chosen printer is not in PRINTER.DAT any more: choose Preferences/Printer to set it up "
            "again.");
    }
    // Moved record numbers must reach the store, or the next load would start again from the old
    // ones.
    if (check.shift > 0) {
        if (const Status w = save_config(); w != Status::kOk) {
            problems.push_back(config_problem("could not be written", w) + ".");
        }
    }
}

}  // namespace

std::vector<std::string> load_config(std::string_view program_dir) {
    std::vector<std::string> problems;
    read_config_file(problems);
    // Zeros ask fiscal_year_of for today's values; it takes references, hence the variables.
    int year = 0;
    int month = 0;
    current_fiscal_year = fiscal_year_of(year, month);
    recheck_printer_file(program_dir, problems);
    return problems;
}

std::vector<std::string> refresh_active_definitions(std::string_view program_dir) {
    std::vector<std::string> problems;
    PrinterFile file;
    // A file that cannot be read leaves no active definitions.
    static_cast<void>(read_definitions(program_dir, file, problems));
    set_active(active_definitions(program_config, file.records));
    return problems;
}

WideReportFont::WideReportFont(std::string_view program_dir) {
    PrinterFile file;
    // A file that cannot be read leaves the font empty: its pitch is 0.
    static_cast<void>(read_definitions(program_dir, file, problems));
    // The records are kept for the destructor, which can then restore the font without reading the
    // file again. After the move only records_ may be used.
    records_ = std::move(file.records);
    active_font = font_at(records_, program_config.wide_font.record).value_or(FontDefinition{});
}

// Worked out from program_config as it stands at this point, not from a copy of the earlier font.
WideReportFont::~WideReportFont() { active_font = active_definitions(program_config, records_).font; }

Status save_config() { return config_store().write(encode_config(program_config)); }

}  // namespace data
