/*
 * Translates job lines and history months between the program's records and PostgreSQL rows. Going
 * out, values become parameter text; coming back, lines are read from binary results and history
 * from text. Amounts stay integers in ten-thousandths throughout, so none passes through floating
 * point. The column offsets in line_of and history_of follow the column lists in the header and
 * must change with them.
 */
#include "data/pg_rows.h"

#include <cstdio>

#include "base/calendar.h"
#include "base/cp437.h"
#include "data/job_keys.h"

namespace data::pg {

namespace {

// Money from numeric text, exactly.
base::Money money_of(const std::string& text) {
    // For "-12.5", whole is 12 and fraction 5 with one digit; three more zeros make it 5000, and
    // the raw value is -125000.
    const bool negative = !text.empty() && text[0] == '-';
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    // -1 until the decimal point is met, then the number of fraction digits taken.
    int fraction_digits = -1;
    for (char c : text) {
        if (c == '.') {
            fraction_digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (fraction_digits < 0) {
                whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            } else if (fraction_digits < 4) {
                fraction = fraction * 10 + static_cast<std::uint64_t>(c - '0');
                ++fraction_digits;
            }
        }
    }
    for (int d = fraction_digits < 0 ? 0 : fraction_digits; d < 4; ++d) fraction *= 10;
    const std::uint64_t magnitude = whole * 10000 + fraction;
    // Negated while still unsigned, so the lowest 64-bit value does not overflow.
    return base::Money{negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude)};
}

std::string trimmed_right(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// The calendar date of a day counted from 2000-01-01 (the proleptic
// Gregorian calendar, in eras of 400 years from 0000-03-01).
void set_date_of_day(std::int32_t days, JobRecord& out) {
    // 730425 is the number of days from 0000-03-01 to 2000-01-01. With years starting in March,
    // the leap day is the last day of a year. Day 0 gives era 4, year of era 399, day of year 306
    // and month 10 from March, which comes out as 2000-01-01.
    const std::int64_t from_march_0000 = std::int64_t{days} + 730425;
    // Division in C++ rounds towards zero; the subtraction makes it round down for days before
    // 0000-03-01.
    const std::int64_t era = (from_march_0000 >= 0 ? from_march_0000 : from_march_0000 - 146096) / 146097;
    const std::int64_t day_of_era = from_march_0000 - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t from_march = (5 * day_of_year + 2) / 153;
    const std::int64_t month = from_march < 10 ? from_march + 3 : from_march - 9;
    // January and February close the year that began the March before, so they take the next
    // calendar year.
    out.year = static_cast<std::int16_t>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    out.month = static_cast<std::int16_t>(month);
    out.day = static_cast<std::int16_t>(day_of_year - (153 * from_march + 2) / 5 + 1);
}

}  // namespace

std::string money_text(base::Money m) {
    const bool negative = m.raw < 0;
    // The magnitude is formed unsigned because the lowest 64-bit value has no positive
    // counterpart.
    const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(m.raw) : static_cast<std::uint64_t>(m.raw);
    std::string fraction = std::to_string(magnitude % 10000);
    // Without the leading zeros a raw 50 would read as 0.50 and not as 0.0050.
    fraction.insert(0, 4 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

// The order is that of the placeholders in kInsertLine. A date that is not valid stays nullopt and
// goes out as NULL.
pgsql::Params line_params(const JobRecord& r) {
    // The date as a date where it is one; the key keeps it exactly in any
    // case (a year without a month, ...).
    std::optional<std::string> date;
    if (base::is_valid_date(r.month, r.day, r.year)) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", r.year, r.month, r.day);
        date = text;
    }
    return {job_code_of(r),
            base::to_utf8(trimmed_right(r.description)),
            std::string(1, r.status),
            money_text(r.bid),
            date,
            money_text(r.estimated_cost),
            money_text(r.billed),
            money_text(r.costs),
            money_text(r.payments),
            money_text(r.cost_to_complete),
            money_text(r.gross_profit),
            job_date_key(r),
            padded_text(job_month_key(r), kMonthKeySize)};
}

// The texts are padded back to their record widths, since the description was stored without its
// trailing blanks.
JobRecord line_of(const pgsql::Result& r, int row, int c) {
    JobRecord out;
    out.code = padded_text(r.text(row, c), kJobCodeSize);
    out.description = padded_text(base::to_cp437(r.text(row, c + 1)), kDescriptionSize);
    const std::string_view status = r.view(row, c + 2);
    out.status = status.empty() ? ' ' : status[0];
    out.bid = base::Money{r.ten_thousandths(row, c + 3)};
    // The date column where the line has a date, else the parts its key keeps.
    if (!r.is_null(row, c + 4)) {
        set_date_of_day(r.days_from_2000(row, c + 4), out);
    } else {
        int year = 0;
        int month = 0;
        int day = 0;
        // Cut to eight characters so that the digits of the job code behind the date are not read
        // as part of it. A part that cannot be read stays 0.
        std::sscanf(r.text(row, c + 11).substr(0, 8).c_str(), "%4d%2d%2d", &year, &month, &day);
        out.year = static_cast<std::int16_t>(year);
        out.month = static_cast<std::int16_t>(month);
        out.day = static_cast<std::int16_t>(day);
    }
    // In the order of columns c + 5 to c + 10.
    base::Money* figures[] = {&out.estimated_cost, &out.billed,           &out.costs,
                              &out.payments,       &out.cost_to_complete, &out.gross_profit};
    for (int i = 0; i < 6; ++i) *figures[i] = base::Money{r.ten_thousandths(row, c + 5 + i)};
    return out;
}

HistoryRecord history_of(const pgsql::Result& r, int row, int c) {
    HistoryRecord out = empty_history(padded_text(r.text(row, c), kMonthKeySize));
    for (std::size_t i = 0; i < kHistoryStatuses.size(); ++i) {
        // Each status has a count and an amount side by side after the month key: the third one (i
        // = 2) is at c + 5 and c + 6. kHistoryStatuses must therefore run in the order of
        // kHistoryColumns.
        const int column = c + 1 + 2 * static_cast<int>(i);
        out.totals[i].count = static_cast<std::int16_t>(r.number(row, column));
        out.totals[i].amount = money_of(r.text(row, column + 1));
    }
    return out;
}

// With each element quoted, an empty string, the word NULL, commas and braces are taken as text;
// only quotes and backslashes need a backslash of their own.
std::string text_array(const std::vector<std::string>& items) {
    std::string out = "{";
    for (const std::string& item : items) {
        // More than the opening brace is there, so an element came before.
        if (out.size() > 1) out += ',';
        out += '"';
        for (char c : item) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

}  // namespace data::pg
