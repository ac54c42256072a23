#pragma once
// The date field (INDATE).
#include <string>

namespace widgets {

// The parts of a date: a part of 0 starts as today's, a negative part is not
// edited.
struct DateParts {
    int month = 0;
    int day = 0;
    int year = 0;
};

// Date entry at (row, column) in the reversed colours of that cell. True
// with the date, and text as mm/dd/yyyy, once a valid date is accepted
// (month 1-12, day within the month, year 1900-2100); an invalid one rings
// the bell and is edited again. Esc returns false and leaves the parts as
// shown at the start. exit_key is the key that ended the input, as for
// edit_masked_field.
bool edit_date_field(DateParts& date, int row, int column, std::string& text, int& exit_key);

}  // namespace widgets
