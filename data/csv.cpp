/*
 * Turns values of the job data into CsvField strings and joins such fields into one CSV row. The
 * makers of fields settle the wording only: blanks, the mark against formulas, decimals, the form
 * of dates. Quoting waits for csv_line, which looks at each finished value, so a maker must not
 * quote by itself or its quotes would be doubled.
 */
#include "data/csv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/cp437.h"

namespace data {

namespace {

bool starts_like_a_formula(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
        case '\'':
            return true;
        default:
            return false;
    }
}

bool needs_quotes(std::string_view value) {
    return std::any_of(value.begin(), value.end(),
                       [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

void append_field(std::string& line, const CsvField& field) {
    if (!needs_quotes(field.value)) {
        line += field.value;
        return;
    }
    line += '"';
    for (const char c : field.value) {
        if (c == '"') {
            line += '"';
        }
        line += c;
    }
    line += '"';
}

}  // namespace

CsvField csv_text(std::string_view cp437) {
    // Only blanks at the end go, those in front stay; a field of blanks alone gives npos and
    // becomes empty. The formula test runs on the trimmed text: "=A1  " leaves as '=A1.
    const std::size_t end = cp437.find_last_not_of(' ');
    const std::string_view text =
        end == std::string_view::npos ? std::string_view{} : cp437.substr(0, end + 1);
    std::string value = starts_like_a_formula(text) ? "'" : "";
    value += base::to_utf8(text);
    return {std::move(value)};
}

// From four decimals, 12.5000 loses two zeros and stops at 12.50, where the point is third from
// the end; 12.3450 stops at 12.345 because its last digit is no zero.
CsvField csv_money(base::Money amount) {
    std::string text = base::money_text(amount, 4);
    // Four decimals down to two, the zeros only.
    while (text.size() >= 2 && text.back() == '0' && text[text.size() - 3] != '.') {
        text.pop_back();
    }
    return {std::move(text)};
}

CsvField csv_count(std::int64_t count) { return {std::to_string(count)}; }

CsvField csv_date(int month, int day, int year) {
    if (month == 0 || year == 0) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return {text};
}

CsvField csv_month(int month, int year) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d", year, month);
    return {text};
}

CsvField csv_percent(std::optional<base::Money> percent) {
    if (!percent) {
        return {};
    }
    return {base::money_text(*percent, 2)};
}

CsvField csv_empty() { return {}; }

bool is_csv_file_name(std::string_view name) {
    constexpr std::string_view kExtension = ".csv";
    // The name must be longer than the extension, so ".csv" alone is refused.
    if (name.size() <= kExtension.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - kExtension.size());
    return std::equal(end.begin(), end.end(), kExtension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string csv_line(std::initializer_list<CsvField> fields) {
    return csv_line(std::span<const CsvField>(fields.begin(), fields.size()));
}

std::string csv_line(std::span<const CsvField> fields) {
    std::string line;
    std::size_t size = 2;
    for (const CsvField& f : fields) {
        size += f.value.size() + 1;
    }
    line.reserve(size);
    // A flag, not a test for an empty line, decides on the comma: after an empty first field the
    // line is still empty, yet the separator is due.
    bool first = true;
    for (const CsvField& f : fields) {
        if (!first) {
            line += ',';
        }
        first = false;
        append_field(line, f);
    }
    line += "\r\n";
    return line;
}

}  // namespace data
