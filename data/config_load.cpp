#include "data/config.h"

#include <algorithm>
#include <cstdint>

#include "data/config_printer.h"
#include "os/file_services.h"

namespace data {

using base::Status;

namespace {

constexpr std::string_view kConfigFileName = "Config.KTB";
constexpr std::string_view kPrinterFileName = "PRINTER.DAT";

// The configuration numbers PRINTER.DAT records with 16-bit integers.
constexpr std::uint64_t kPrinterFileLimit = 32767 * kPrinterRecordSize;

// Reads a file, or its first `limit` bytes. Returns kOk or the DOS error.
Status read_start(std::string_view name, std::uint64_t limit, std::string& out) {
    int fd = -1;
    std::uint64_t size = 0;
    if (const Status rc = os::open_file(name, 0, fd, size); rc != Status::kOk) {
        return rc;
    }
    out.assign(static_cast<std::size_t>(std::min(size, limit)), '\0');
    const Status rc = out.empty() ? Status::kOk : os::read_at(fd, 0, out.data(), out.size());
    // The file was only read: a failed close loses nothing.
    base::ignore_status(os::close_file(fd));
    return rc;
}

std::string dos_error_text(Status rc) { return " (DOS error " + base::to_string(rc) + ")"; }

void read_config_file(std::vector<std::string>& problems) {
    std::string bytes;
    const Status rc = read_start(kConfigFileName, kConfigRecordSize, bytes);
    if (rc == Status::kFileNotFound) {
        program_config = ConfigRecord{};
        if (const Status w = save_config(); w != Status::kOk) {
            problems.push_back("Config.KTB could not be created" + dos_error_text(w) + ".");
        }
        return;
    }
    if (rc != Status::kOk) {
        program_config = ConfigRecord{};
        problems.push_back("Config.KTB could not be read" + dos_error_text(rc) +
                           ": the default settings are used.");
        return;
    }
    if (bytes.size() < kConfigRecordSize) {
        problems.push_back("Config.KTB holds " + std::to_string(bytes.size()) + " of its " +
                           std::to_string(kConfigRecordSize) +
                           " bytes: the missing settings were given their defaults.");
    }
    program_config = decode_config(bytes);
    if (program_config.lines_per_page == 0) {
        program_config.lines_per_page = 55;
    }
    if (program_config.job_letter == " " || program_config.job_letter == std::string(1, '\0')) {
        program_config.job_letter = "W";
    }
}

void recheck_printer_file(std::string_view program_dir, std::vector<std::string>& problems) {
    std::string bytes;
    Status rc = read_start(kPrinterFileName, kPrinterFileLimit, bytes);
    if (rc == Status::kFileNotFound && !program_dir.empty()) {
        rc = read_start(std::string(program_dir) + std::string(kPrinterFileName), kPrinterFileLimit, bytes);
    }
    if (rc != Status::kOk) {
        // Without the definitions there is no printer for this run.
        bytes.clear();
        if (program_config.printer > 0) {
            problems.push_back("PRINTER.DAT could not be read" + dos_error_text(rc) +
                               ": no printer is set up. Install PRINTER.DAT and choose Preferences/Printer.");
        }
    }
    const bool had_printer = program_config.printer > 0;
    const PrinterCheck check = recheck_printer(program_config, printer_records(bytes));
    active_printer_record = check.active_printer;
    active_font_record = check.active_font;
    if (check.printer_lost && had_printer && rc == Status::kOk) {
        problems.push_back(
            "The chosen printer is not in PRINTER.DAT any more: choose Preferences/Printer to set it up "
            "again.");
    }
    if (check.shift > 0) {
        if (const Status w = save_config(); w != Status::kOk) {
            problems.push_back("Config.KTB could not be written" + dos_error_text(w) + ".");
        }
    }
}

}  // namespace

std::vector<std::string> load_config(std::string_view program_dir) {
    std::vector<std::string> problems;
    read_config_file(problems);
    int year = 0;
    int month = 0;
    current_fiscal_year = fiscal_year_of(year, month);
    recheck_printer_file(program_dir, problems);
    return problems;
}

Status save_config() {
    const Status made = os::create_new(kConfigFileName);
    if (made != Status::kOk && made != Status::kDosFileExists) {
        return made;
    }
    int fd = -1;
    std::uint64_t size = 0;
    Status rc = os::open_file(kConfigFileName, 1, fd, size);
    if (rc == Status::kOk) {
        const std::string bytes = encode_config(program_config);
        rc = os::write_at(fd, 0, bytes.data(), bytes.size());
        if (rc == Status::kOk) {
            rc = os::commit(fd);
        }
        const Status closed = os::close_file(fd);
        if (rc == Status::kOk) {
            rc = closed;
        }
    }
    // A file made just now and not written whole would be read as a short
    // configuration at the next start: it goes again, and the write's error
    // is the one to report.
    if (rc != Status::kOk && made == Status::kOk) {
        base::ignore_status(os::delete_file(kConfigFileName));
    }
    return rc;
}

}  // namespace data
