#pragma once
// The calendar rules; days_in_month is MODAYS.

namespace base {

// Gregorian leap year: divisible by 4, century years only when divisible by 400.
bool is_leap_year(int year);

// Days in the month: 30 for April, June, September, November, February by the
// leap-year rule, 31 otherwise.
int days_in_month(int month, int year);

// A date the program accepts: month 1-12, day within the month, year 1900-2100.
bool is_valid_date(int month, int day, int year);

}  // namespace base
