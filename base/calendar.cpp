/*
 * Accepts or refuses a date by testing month, year and day in turn, the day against a month length
 * that follows the leap-year rule.
 */
#include "base/calendar.h"

namespace base {

bool is_leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int days_in_month(int month, int year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return is_leap_year(year) ? 29 : 28;
        // A month such as 13 also gets 31, so is_valid_date tests the month first.
        default:
            return 31;
    }
}

bool is_valid_date(int month, int day, int year) {
    if (month < 1 || month > 12) return false;
    if (year < 1900 || year > 2100) return false;
    return day >= 1 && day <= days_in_month(month, year);
}

}  // namespace base
