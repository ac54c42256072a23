#include "data/config.h"

#include <algorithm>
#include <cstdint>

#include "data/config_printer.h"
#include "os/file_services.h"

namespace core {

namespace {

constexpr std::string_view config_name = "Config.KTB";
constexpr std::string_view printer_name = "PRINTER.DAT";

// The configuration numbers PRINTER.DAT records with 16-bit integers.
constexpr std::uint64_t printer_file_limit = 32767 * printer_record_size;

// Reads a file, or its first `limit` bytes. Returns 0 or the DOS error.
int read_start(std::string_view name, std::uint64_t limit, std::string& out) {
    namespace dos = platform::dos;
    int fd = -1;
    std::uint64_t size = 0;
    if (const int rc = dos::open_file(name, 0, fd, size); rc != dos::kOk) {
        return rc;
    }
    out.assign(static_cast<std::size_t>(std::min(size, limit)), '\0');
    const int rc = out.empty() ? dos::kOk : dos::read_at(fd, 0, out.data(), out.size());
    dos::close_file(fd);
    return rc;
}

std::string dos_error_text(int rc) {
    return " (DOS error " + std::to_string(rc) + ")";
}

void read_config_file(std::vector<std::string>& problems) {
    std::string bytes;
    const int rc = read_start(config_name, config_record_size, bytes);
    if (rc == platform::dos::kFileNotFound) {
        Config = ConfigRecord{};
        if (const int w = save_config(); w != 0) {
            problems.push_back("Config.KTB could not be created" + dos_error_text(w) + ".");
        }
        return;
    }
    if (rc != 0) {
        Config = ConfigRecord{};
        problems.push_back("Config.KTB could not be read" + dos_error_text(rc) +
                           ": the default settings are used.");
        return;
    }
    if (bytes.size() < config_record_size) {
        problems.push_back("Config.KTB holds " + std::to_string(bytes.size()) + " of its " +
                           std::to_string(config_record_size) +
                           " bytes: the missing settings were given their defaults.");
    }
    Config = decode_config(bytes);
    if (Config.lines_per_page == 0) {
        Config.lines_per_page = 55;
    }
    if (Config.job_letter == " " || Config.job_letter == std::string(1, '\0')) {
        Config.job_letter = "W";
    }
}

void recheck_printer_file(std::string_view program_dir, std::vector<std::string>& problems) {
    std::string bytes;
    int rc = read_start(printer_name, printer_file_limit, bytes);
    if (rc == platform::dos::kFileNotFound && !program_dir.empty()) {
        rc = read_start(std::string(program_dir) + std::string(printer_name), printer_file_limit, bytes);
    }
    if (rc != 0) {
        // Without the definitions there is no printer for this run.
        bytes.clear();
        if (Config.printer > 0) {
            problems.push_back("PRINTER.DAT could not be read" + dos_error_text(rc) +
                               ": no printer is set up. Install PRINTER.DAT and choose Preferences/Printer.");
        }
    }
    const bool had_printer = Config.printer > 0;
    const PrinterCheck check = recheck_printer(Config, printer_records(bytes));
    ActivePrinter = check.active_printer;
    ActiveFont = check.active_font;
    if (check.printer_lost && had_printer && rc == 0) {
        problems.push_back("The chosen printer is not in PRINTER.DAT any more: choose Preferences/Printer to set it up again.");
    }
    if (check.shift > 0) {
        if (const int w = save_config(); w != 0) {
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
    CurrentFiscalYear = FiscalYearOf(year, month);
    recheck_printer_file(program_dir, problems);
    return problems;
}

int save_config() {
    namespace dos = platform::dos;
    if (const int rc = dos::create_new(config_name); rc != dos::kOk && rc != dos::kFileExists) {
        return rc;
    }
    int fd = -1;
    std::uint64_t size = 0;
    if (const int rc = dos::open_file(config_name, 1, fd, size); rc != dos::kOk) {
        return rc;
    }
    const std::string bytes = encode_config(Config);
    int rc = dos::write_at(fd, 0, bytes.data(), bytes.size());
    if (rc == dos::kOk) {
        rc = dos::commit(fd);
    }
    const int closed = dos::close_file(fd);
    return rc != dos::kOk ? rc : closed;
}

}  // namespace core
