#pragma once
// The values of a CSV field as the export writes them (data/csv.h) and as
// spreadsheets write them, read back exactly: amounts, dates and CP437 text.
// Each reading either gives the value or says why the field is not one.
#include <optional>
#include <string>
#include <string_view>

#include "base/money.h"

namespace data {

// A field without the blanks around it.
std::string_view trimmed_field(std::string_view field);

struct MoneyReading {
    std::optional<base::Money> amount;  // none: why says what is wrong
    std::string why;
};

// "12500", "12,500.00", "$12,500.00": digits with thousands commas in
// groups of three, decimals after a point, blanks around; a currency sign
// ($, £, €, ¥, ¢) before or after the number; a negative amount with a
// minus or in parentheses, outside the sign or inside it ("-$3.50",
// "$-3.50", "($3.50)", "$(3.50)"). Decimals beyond the fourth are rounded
// half away from zero, as every conversion to money is. Empty is 0.
MoneyReading read_csv_money(std::string_view utf8);

struct DateReading {
    int month = 0;  // 0 with an empty why: no date
    int day = 0;
    int year = 0;
    std::string why;
};

// ISO 8601 "1994-03-21" or "M/D/YYYY" ("3/21/1994", "03/21/1994"); the
// date must be one the program accepts (base::is_valid_date). Empty is no
// date.
DateReading read_csv_date(std::string_view utf8);

struct TextReading {
    std::string cp437;  // the text, when why is empty
    std::string why;
};

// The UTF-8 text as CP437 bytes, each character as it is; the first
// character CP437 has not is refused ("the character "€" (U+20AC) cannot be
// kept in the job file"), never dropped or replaced. One leading "'" is
// dropped: the export puts it before text a spreadsheet would take for a
// formula.
TextReading read_csv_text(std::string_view utf8);

}  // namespace data
