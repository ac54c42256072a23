/*
 * Carries the configuration between its fixed-width record and a database row. Reading selects the
 * columns, fills each text out to its width and encodes the result; writing decodes the bytes,
 * strips the filling and sends one INSERT that can also update. Both directions depend on the
 * order of kColumns: the read by column number, the write by parameter position.
 */
#include "data/pg_config.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/cp437.h"
#include "data/config_record.h"

namespace data {

namespace {

// The order is shared by the column numbers 0 to 22 in read_config_row and the parameters $1 to
// $23 in write_config_row, so a column added or moved here must change in both. Names are parted
// by exactly a comma and one blank, because the write splits the list there.
constexpr const char* kColumns =
    "first_month, printer, port, report_font, report_font_size, report_soft_font, wide_font, wide_font_size, "
    "wide_soft_font, soft_font_dir, reserved, backup_method, country, fiscal_offset, job_letter, title_font, "
    "title_font_size, title_soft_font, printer_id, error_sound, directory_display, lines_per_page, unused";

// A text field without what fills it out, as UTF-8.
std::string text_column(const std::string& field) {
    // The length 2 is needed: without it the literal would end at its zero byte and only blanks
    // would be stripped.
    const auto end = field.find_last_not_of(std::string(" \0", 2));
    return base::to_utf8(end == std::string::npos ? "" : field.substr(0, end + 1));
}

// The field again at its width, filled out as a new record fills it.
std::string field_of(const std::string& column, const std::string& as_new) {
    // as_new gives both the width and the filling. With four blanks as as_new, "AB" becomes "AB"
    // and two blanks, and "ABCDE" is cut to "ABCD". The cut comes after the conversion to CP437,
    // where a character is one byte.
    std::string out = base::to_cp437(column).substr(0, as_new.size());
    return out + as_new.substr(out.size());
}

// Kept-as-read bytes as bytea's hex input, and back.
std::string bytea_column(const std::string& bytes) {
    std::string out = "\\x";
    // Unsigned, so that a byte such as 0xFF prints as "ff" and is not widened to a negative
    // number.
    for (unsigned char c : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

// Starts at 2 to pass over the "\x" and takes two digits a byte: "\x41ff" gives 0x41 and 0xFF.
// Bytes past the width of as_new are ignored, and missing ones are taken from its tail.
std::string bytes_of(const std::string& column, const std::string& as_new) {
    std::string out;
    for (std::size_t at = 2; at + 1 < column.size() && out.size() < as_new.size(); at += 2) {
        out += static_cast<char>(std::stoi(column.substr(at, 2), nullptr, 16));
    }
    return out + as_new.substr(out.size());
}

std::int16_t small(const pgsql::Result& r, int column) {
    return static_cast<std::int16_t>(r.number(0, column));
}

}  // namespace

// The caller has to tell three outcomes apart: a failed result, a good result with record empty
// because there is no row, and a good result with record filled.
pgsql::Result read_config_row(pgsql::Connection& db, std::optional<std::string>& record) {
    pgsql::Result r = db.exec(std::string("SELECT ") + kColumns + " FROM configuration");
    record.reset();
    if (!r.ok() || r.rows() == 0) return r;
    // A default record, used for the widths and filling of its fields.
    const ConfigRecord as_new;
    ConfigRecord c;
    c.first_month = small(r, 0);
    c.printer = small(r, 1);
    c.port = small(r, 2);
    c.report_font = {small(r, 3), small(r, 4), field_of(r.text(0, 5), as_new.report_font.soft_file)};
    c.wide_font = {small(r, 6), small(r, 7), field_of(r.text(0, 8), as_new.wide_font.soft_file)};
    c.soft_font_dir = field_of(r.text(0, 9), as_new.soft_font_dir);
    c.reserved = bytes_of(r.text(0, 10), as_new.reserved);
    c.backup_method = small(r, 11);
    c.country = small(r, 12);
    c.fiscal_offset = small(r, 13);
    c.job_letter = field_of(r.text(0, 14), std::string(1, ' '));
    c.title_font = {small(r, 15), small(r, 16), field_of(r.text(0, 17), as_new.title_font.soft_file)};
    c.printer_id = field_of(r.text(0, 18), as_new.printer_id);
    c.error_sound = small(r, 19);
    c.directory_display = small(r, 20);
    c.lines_per_page = small(r, 21);
    c.unused = bytes_of(r.text(0, 22), as_new.unused);
    record = encode_config(c);
    return r;
}

// The bytes are decoded first, so the row is written from fields.
pgsql::Result write_config_row(pgsql::Connection& db, const std::string& record, bool only_if_none) {
    const ConfigRecord c = decode_config(record);
    const auto n = [](std::int16_t v) { return std::optional<std::string>(std::to_string(v)); };
    const pgsql::Params params = {
        n(c.first_month),
        n(c.printer),
        n(c.port),
        n(c.report_font.record),
        n(c.report_font.size),
        text_column(c.report_font.soft_file),
        n(c.wide_font.record),
        n(c.wide_font.size),
        text_column(c.wide_font.soft_file),
        text_column(c.soft_font_dir),
        bytea_column(c.reserved),
        n(c.backup_method),
        n(c.country),
        n(c.fiscal_offset),
        text_column(c.job_letter),
        n(c.title_font.record),
        n(c.title_font.size),
        text_column(c.title_font.soft_file),
        text_column(c.printer_id),
        n(c.error_sound),
        n(c.directory_display),
        n(c.lines_per_page),
        bytea_column(c.unused),
    };
    std::string values;
    std::string updates;
    const std::string columns = kColumns;
    // Gives "$1, $2, ..." with one placeholder for each parameter.
    for (std::size_t i = 1; i <= params.size(); ++i) values += (i > 1 ? ", $" : "$") + std::to_string(i);
    for (std::size_t at = 0; at < columns.size();) {
        // No separator follows the last name, so find returns npos and min brings it back to the
        // end of the list; at then passes the end and the loop stops.
        const std::size_t end = std::min(columns.find(", ", at), columns.size());
        const std::string name = columns.substr(at, end - at);
        updates += (updates.empty() ? "" : ", ") + name + " = excluded." + name;
        at = end + 2;
    }
    // In an update, excluded is the row the INSERT proposed, so each column takes its new value.
    return db.exec(std::string("INSERT INTO configuration (") + kColumns + ") VALUES (" + values +
                       ") ON CONFLICT (one) " + (only_if_none ? "DO NOTHING" : "DO UPDATE SET " + updates),
                   params);
}

}  // namespace data
