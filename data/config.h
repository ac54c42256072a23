#pragma once
// The configuration held for the whole run, its load and save, and the
// fiscal-year rule it drives.
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "data/config_record.h"
#include "data/printer_definitions.h"

namespace data {

// The shared in-memory configuration record.
extern ConfigRecord program_config;
// The fiscal year of today's date, worked out at every load.
extern int current_fiscal_year;
// ActivePrinter and ActiveFont: the configured dot-matrix printer and its
// 80-column font, whose control strings the reports send; empty (nothing is
// sent) for a laser printer or when none is set up. Set by every load and
// by refresh_active_definitions.
extern PrinterDefinition active_printer;
extern FontDefinition active_font;
// Why the last load could not read the definitions of the printer the
// configuration names (PRINTER.DAT missing or unreadable), the problem it
// gave; "" when they were read or no printer is set up. A report printed
// without them would lack the printer's control strings.
extern std::string printer_definitions_problem;

// Defaults everywhere, no active definitions; for tests.
void reset_config();

// The fiscal year that month `month` of calendar year `year` lies in. A 0
// argument is first replaced by today's value, written back to the caller.
int fiscal_year_of(int& year, int& month);
// The calendar year of month `month` of fiscal year `fiscal_year`; 0
// arguments as above.
int calendar_year_of(int& fiscal_year, int& month);

// The printer and all three fonts are chosen from PRINTER.DAT (all four
// record numbers above 0): the reports may print.
bool printer_ready();
// None of the four record numbers is 0. A soft font (-1) counts as set up
// here but not for printer_ready.
bool printer_and_fonts_set_up();

// Loads the record from its store, data/config_store.h: Config.KTB in the
// current directory or the job book's database (creating it with the
// defaults when missing), works out current_fiscal_year and re-checks the printer
// against PRINTER.DAT, looked for in the current directory and then in
// program_dir (a DOS directory ending in "\", may be empty). Returns the
// problems met, each a message for the user; the load always leaves a usable
// record in memory.
std::vector<std::string> load_config(std::string_view program_dir);

// Sets active_printer and active_font for the record numbers of
// program_config as they stand (no re-check, no shift), from PRINTER.DAT as
// load_config finds it: when the printer set-up is accepted. Returns the
// problems met.
std::vector<std::string> refresh_active_definitions(std::string_view program_dir);

// ActiveFont for the run of the 210-column Work report: while the object
// lives, active_font is the definition of the wide font slot's record, read
// from PRINTER.DAT as load_config finds it (empty when there is none); the
// end of the object, however the run ends, puts back what the load sets.
struct WideReportFont {
    explicit WideReportFont(std::string_view program_dir);
    ~WideReportFont();
    WideReportFont(const WideReportFont&) = delete;
    WideReportFont& operator=(const WideReportFont&) = delete;

    std::vector<std::string> problems;  // met reading PRINTER.DAT

private:
    std::vector<std::string> records_;
};

// Writes program_config to its store (record 1 of Config.KTB). Returns kOk
// or the error, which config_problem words.
[[nodiscard]] base::Status save_config();

}  // namespace data
