/*
 * Defines the shared configuration variables and converts between calendar and fiscal years using
 * first_month and fiscal_offset of program_config. The results therefore hold only for the
 * configuration loaded at the time of the call.
 */
#include "data/config.h"

#include "os/wall_clock.h"

namespace data {

ConfigRecord program_config;
int current_fiscal_year = 0;
PrinterDefinition active_printer;
FontDefinition active_font;
std::string printer_definitions_problem;

namespace {

// Each zero is filled on its own, so a given year can be paired with today's month.
void fill_today(int& year, int& month) {
    if (year == 0 || month == 0) {
        const os::Date d = os::today();
        if (year == 0) {
            year = d.year;
        }
        if (month == 0) {
            month = d.month;
        }
    }
}

}  // namespace

void reset_config() {
    program_config = ConfigRecord{};
    current_fiscal_year = 0;
    active_printer = PrinterDefinition{};
    active_font = FontDefinition{};
    printer_definitions_problem.clear();
}

// With first_month 10 and fiscal_offset 1, October 1996 gives 1997 and September 1996 gives 1996.
// With first_month 1 no month falls below it, and only the offset counts.
int fiscal_year_of(int& year, int& month) {
    fill_today(year, month);
    return month < program_config.first_month ? year + program_config.fiscal_offset - 1
                                              : year + program_config.fiscal_offset;
}

// Undoes fiscal_year_of for the same month: with those settings, month 10 of fiscal year 1997
// gives 1996.
int calendar_year_of(int& fiscal_year, int& month) {
    fill_today(fiscal_year, month);
    return month < program_config.first_month ? fiscal_year - program_config.fiscal_offset + 1
                                              : fiscal_year - program_config.fiscal_offset;
}

bool printer_ready() {
    return program_config.printer > 0 && program_config.title_font.record > 0 &&
           program_config.report_font.record > 0 && program_config.wide_font.record > 0;
}

bool printer_and_fonts_set_up() {
    return program_config.printer != 0 && program_config.title_font.record != 0 &&
           program_config.report_font.record != 0 && program_config.wide_font.record != 0;
}

}  // namespace data
