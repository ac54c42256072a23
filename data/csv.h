#pragma once
// Comma-separated values for a spreadsheet (RFC 4180): one row a line ending
// in CR LF, a field quoted when it holds a comma, a quote, CR or LF (its
// quotes doubled), text turned from CP437 into UTF-8. A file starts with the
// UTF-8 byte order mark, by which spreadsheets know the encoding without
// asking.
//
// A text field that starts with "=", "+", "-", "@", a tab or CR would be
// taken by a spreadsheet as a formula; such a field, and one that starts
// with "'", gets a "'" in front, which a spreadsheet reads as "this is
// text" and does not show. Reading a text field back, one leading "'" is
// dropped. Numbers, money and dates are never changed this way.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/money.h"

namespace data {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// One field of a row, as it is written (UTF-8, before any quoting).
struct CsvField {
    std::string value{};
};

// CP437 text, without the blanks that pad it to its width.
CsvField csv_text(std::string_view cp437);
// Plain decimals with a point: "12500.00", "-3.50"; the third and fourth
// decimals only when the amount has them, so every stored value reads back
// exactly.
CsvField csv_money(base::Money amount);
CsvField csv_count(std::int64_t count);
// ISO 8601, "1994-03-21"; empty when the month or the year is 0 (no date).
CsvField csv_date(int month, int day, int year);
// A month of a year, "1994-03".
CsvField csv_month(int month, int year);
// A share in percent as a plain decimal ("62.50"), empty for none.
CsvField csv_percent(std::optional<base::Money> percent);
CsvField csv_empty();

// A disk-file name that ends in ".csv", in any case: the CSV form is asked.
bool is_csv_file_name(std::string_view name);

// The fields quoted where needed, separated by commas, ended by CR LF.
std::string csv_line(std::span<const CsvField> fields);
std::string csv_line(std::initializer_list<CsvField> fields);

}  // namespace data
