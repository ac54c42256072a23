/*
 * Turns the bytes of a CSV file into numbered rows of UTF-8 fields in fixed steps: settle the
 * encoding, bring Windows-1252 to UTF-8, pick the separator from the first row, then split. The
 * result travels in one CsvTable, whose separator must be set before split_rows reads it. A
 * failure comes back as text in the same table, with no rows.
 */
#include "data/csv_reader.h"

#include <array>

#include "base/cp437.h"
#include "data/csv.h"

namespace data {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves free keep their
// C1 control, as Windows itself reads them.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// What decode_utf8 gives for a malformed sequence; it lies above U+10FFFF, so no character can be
// mistaken for it.
constexpr char32_t kMalformed = 0xFFFFFFFF;

bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (base::detail::decode_utf8(s, i) == kMalformed) return false;
    }
    return true;
}

std::string utf8_of_windows_1252(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            // From 0xA0 up a Windows-1252 byte equals its code point (0xE9 is U+00E9); below that
            // the table decides, so 0x80 takes entry 0, U+20AC.
            base::append_utf8(out, b < 0xA0 ? kWindows1252High[b - 0x80] : char32_t{b});
        }
    }
    return out;
}

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// The candidate the first row holds most of outside quotes; a comma when
// there is none (a table of one column).
char first_row_separator(std::string_view text) {
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (is_line_end(c)) {
            break;
        } else if (c == ',') {
            ++commas;
        } else if (c == ';') {
            ++semicolons;
        } else if (c == '\t') {
            ++tabs;
        }
    }
    // A comma wins a tie with either of the others, a semicolon a tie with tabs.
    if (semicolons > commas && semicolons >= tabs) return ';';
    if (tabs > commas && tabs > semicolons) return '\t';
    return ',';
}

// Splits the text into rows of fields.
void split_rows(std::string_view text, CsvTable& table) {
    const char sep = table.separator;
    CsvRow row{.number = 1, .fields = {}};
    std::string field;
    bool quoted = false;       // inside a quoted field
    bool row_started = false;  // the row holds something, if only a separator
    std::int64_t quote_row = 0;
    // Every row end, even that of a blank line, stores at least one field, so blank lines keep
    // their place in the numbering. The last field is pushed here since no separator follows it.
    const auto end_row = [&] {
        row.fields.push_back(std::move(field));
        field.clear();
        table.rows.push_back(std::move(row));
        row = CsvRow{.number = table.rows.back().number + 1, .fields = {}};
        row_started = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                // Two quotes inside quotes stand for one, and the second is skipped lest it close
                // the field: "a ""b""" gives a "b".
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        // A quote opens a quoted field only while the field is empty; later it is plain text, so
        // 5" stays 5".
        if (c == '"' && field.empty()) {
            quoted = true;
            row_started = true;
            quote_row = row.number;
        } else if (c == sep) {
            row.fields.push_back(std::move(field));
            field.clear();
            row_started = true;
        } else if (is_line_end(c)) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            end_row();
        } else {
            field += c;
            row_started = true;
        }
    }
    if (quoted) {
        table.failure = "row " + std::to_string(quote_row) + ": a quoted field is not closed";
        table.rows.clear();
        return;
    }
    // The last row may lack a line end; a text that ends in one gives no extra empty row.
    if (row_started) end_row();
}

}  // namespace

CsvTable read_csv(std::string_view bytes) {
    CsvTable table;
    // This test must come first: 0xFF and 0xFE never occur in valid UTF-8, so such a file would
    // otherwise be read as Windows-1252.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        table.failure = "the file is UTF-16 text: save it as CSV in UTF-8 or Windows-1252";
        return table;
    }
    // Declared out here because text views it until the rows are split.
    std::string converted;
    std::string_view text = bytes;
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        table.encoding = CsvEncoding::kUtf8WithByteOrderMark;
        text.remove_prefix(kUtf8ByteOrderMark.size());
    } else if (!valid_utf8(bytes)) {
        table.encoding = CsvEncoding::kWindows1252;
        converted = utf8_of_windows_1252(bytes);
        text = converted;
    }
    table.separator = first_row_separator(text);
    split_rows(text, table);
    return table;
}

const char* encoding_name(CsvEncoding e) {
    switch (e) {
        case CsvEncoding::kUtf8:
            return "UTF-8";
        case CsvEncoding::kUtf8WithByteOrderMark:
            return "UTF-8 with a byte order mark";
        case CsvEncoding::kWindows1252:
            return "Windows-1252";
    }
    return "";
}

const char* separator_name(char separator) {
    return separator == ';' ? "semicolon" : separator == '\t' ? "tab" : "comma";
}

}  // namespace data
