/*
 * Edits a date in place, with month, day and year each either edited or left out. The parts given
 * are first completed and brought into range, then turned into a mask and a starting value for the
 * masked field. What was typed is parsed and checked as a whole date, and the field runs again
 * until it is valid or Esc is pressed. In DateParts a zero asks for today's value and a negative
 * number leaves the part out.
 */
#include "ui/widgets/date_field.h"

#include <cstdio>

#include "base/calendar.h"
#include "base/text_picture.h"
#include "ui/platform/clock.h"
#include "ui/platform/keys.h"
#include "ui/platform/screen.h"
#include "ui/platform/sound.h"
#include "ui/widgets/masked_field.h"

namespace widgets {

namespace {

// What a part that is not edited counts as.
constexpr int kDefaultMonth = 1;
constexpr int kDefaultDay = 1;
// A leap year, so 29 February is accepted when the year is not edited.
constexpr int kDefaultYear = 1992;

std::string digits(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
}

// A part's digits as typed: blanks are passed over, anything else makes it unreadable.
bool read_part(const std::string& data, std::size_t from, std::size_t count, int& out) {
    // Blanks may stand anywhere in the part: " 5" and "5 " both read as 5, while an all-blank part
    // fails.
    if (from + count > data.size()) return false;
    int v = 0;
    bool any = false;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = data[i];
        if (c == ' ') continue;
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        any = true;
    }
    out = v;
    return any;
}

struct Layout {
    bool month, day, year;
    std::string mask, value;
};

// The value holds digits only, with the slashes just in the mask. Month 3 and year 2024 without a
// day give the mask 19/2999 and the value 032024.
Layout layout_for(int month, int day, int year) {
    Layout l{month > 0, day > 0, year > 0, "", ""};
    if (l.month) {
        l.mask += "19/";
        l.value += digits(month, 2);
    }
    if (l.day) {
        l.mask += "39/";
        l.value += digits(day, 2);
    }
    if (l.year) {
        l.mask += "2999";
        l.value += digits(year, 4);
    }
    if (!l.mask.empty() && l.mask.back() == '/') l.mask.pop_back();
    return l;
}

// The date typed, with the parts not edited at their defaults; false when a
// part cannot be read.
bool parse_date(const Layout& l, const std::string& data, int& m, int& d, int& y) {
    // The offset advances only past edited parts, in the same order as layout_for: without a day,
    // the year is read from position 2.
    m = kDefaultMonth;
    d = kDefaultDay;
    y = kDefaultYear;
    std::size_t at = 0;
    if (l.month && !read_part(data, at, 2, m)) return false;
    if (l.month) at += 2;
    if (l.day && !read_part(data, at, 2, d)) return false;
    if (l.day) at += 2;
    return !l.year || read_part(data, at, 4, y);
}

}  // namespace

bool edit_date_field(DateParts& date, int row, int column, std::string& text, int& exit_key) {
    // These refer to the caller's fields, so today's values and the range corrections below remain
    // there even after Esc.
    int& month = date.month;
    int& day = date.day;
    int& year = date.year;
    // The field takes its colours from the cell where it starts.
    const int a = platform::cell(row, column).attr;
    const int fg = a % 16;
    const int bg = a / 16;
    const platform::Date now = platform::today();
    if (month == 0) month = now.month;
    if (day == 0) day = now.day;
    if (year == 0) year = now.year;
    if (month > 12) month = 1;
    // Two-digit years belong to the 1900s: 92 becomes 1992.
    if (year >= 1 && year <= 99) year += 1900;
    // Month and year must be settled first, as the day's limit depends on them: 31 in April
    // becomes 30.
    const int length = base::days_in_month(month > 0 ? month : kDefaultMonth, year > 0 ? year : kDefaultYear);
    if (day > length) day = length;

    const Layout l = layout_for(month, day, year);
    for (;;) {
        // Each try starts again from the original value, not from the rejected input.
        platform::locate(row, column);
        const std::string data = edit_masked_field_cells(
            {.mask = l.mask, .extended_keys_end = true, .foreground = fg, .background = bg}, l.value,
            exit_key);
        if (exit_key == platform::kEsc) return false;
        int m = 0, d = 0, y = 0;
        if (parse_date(l, data, m, d, y) && base::is_valid_date(m, d, y)) {
            // Parts left out keep the caller's numbers, but the text below shows them at their
            // defaults: 15 March without a year gives 03/15/1992.
            if (l.month) month = m;
            if (l.day) day = d;
            if (l.year) year = y;
            text = base::lay_into_picture("##/##/####", digits(m, 2) + digits(d, 2) + digits(y, 4), 0);
            return true;
        }
        platform::bell();
    }
}

}  // namespace widgets
