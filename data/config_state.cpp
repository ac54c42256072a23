#include "data/config.h"

#include "os/wall_clock.h"

namespace core {

ConfigRecord Config;
int CurrentFiscalYear = 0;
std::string ActivePrinter;
std::string ActiveFont;

namespace {

void fill_today(int& year, int& month) {
    if (year == 0 || month == 0) {
        const platform::dos::Date d = platform::dos::today();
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
    Config = ConfigRecord{};
    CurrentFiscalYear = 0;
    ActivePrinter.clear();
    ActiveFont.clear();
}

int FiscalYearOf(int& year, int& month) {
    fill_today(year, month);
    return month < Config.first_month ? year + Config.fiscal_offset - 1 : year + Config.fiscal_offset;
}

int CalendarYearOf(int& fiscal_year, int& month) {
    fill_today(fiscal_year, month);
    return month < Config.first_month ? fiscal_year - Config.fiscal_offset + 1
                                      : fiscal_year - Config.fiscal_offset;
}

bool printer_ready() {
    return Config.printer > 0 && Config.title_font.record > 0 && Config.report_font.record > 0 &&
           Config.wide_font.record > 0;
}

bool printer_and_fonts_set_up() {
    return Config.printer != 0 && Config.title_font.record != 0 && Config.report_font.record != 0 &&
           Config.wide_font.record != 0;
}

}  // namespace core
