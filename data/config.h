#pragma once
// The configuration held for the whole run, its load and save, and the
// fiscal-year rule it drives.
#include <string>
#include <string_view>
#include <vector>

#include "data/config_record.h"

namespace core {

// The shared in-memory configuration record.
extern ConfigRecord Config;
// The fiscal year of today's date, worked out at every load.
extern int CurrentFiscalYear;
// Raw PRINTER.DAT records of the active printer and its 80-column font;
// empty when there is none (a laser printer has no active definitions).
extern std::string ActivePrinter;
extern std::string ActiveFont;

// Defaults everywhere, no active definitions; for tests.
void reset_config();

// The fiscal year that month `month` of calendar year `year` lies in. A 0
// argument is first replaced by today's value, written back to the caller.
int FiscalYearOf(int& year, int& month);
// The calendar year of month `month` of fiscal year `fiscal_year`; 0
// arguments as above.
int CalendarYearOf(int& fiscal_year, int& month);

// The printer and all three fonts are chosen from PRINTER.DAT (all four
// record numbers above 0): the reports may print.
bool printer_ready();
// None of the four record numbers is 0. A soft font (-1) counts as set up
// here but not for printer_ready.
bool printer_and_fonts_set_up();

// Loads Config.KTB from the current directory (creating it with the defaults
// when missing), works out CurrentFiscalYear and re-checks the printer
// against PRINTER.DAT, looked for in the current directory and then in
// program_dir (a DOS directory ending in "\", may be empty). Returns the
// problems met, each a message for the user; the load always leaves a usable
// record in memory.
std::vector<std::string> load_config(std::string_view program_dir);

// Writes Config as record 1 of Config.KTB. Returns 0 or the DOS error.
int save_config();

}  // namespace core
