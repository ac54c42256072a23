/*
 * Converts a ConfigRecord to and from its fixed 318-byte form. encode_config and decode_config
 * name the same offsets in the same order, so a field moved in one must be moved in the other.
 * decode_config also uses encode_config to get its default bytes. Neither checks that a value is
 * in its range.
 */
#include "data/config_record.h"

#include <algorithm>

#include "base/byte_order.h"

namespace data {

// The last field ends where the record does.
static_assert(225 + 93 == kConfigRecordSize);

namespace {

// The two numbers take four bytes from `at`; the file name has its own offset, which each call
// gives as at + 4.
void put_slot(std::string& r, std::size_t at, std::size_t file_at, const FontSlot& s) {
    base::put_i16(r, at, s.record);
    base::put_i16(r, at + 2, s.size);
    base::put_text(r, file_at, 30, s.soft_file);
}

FontSlot get_slot(std::string_view r, std::size_t at, std::size_t file_at) {
    return FontSlot{base::get_i16(r, at), base::get_i16(r, at + 2), base::get_text(r, file_at, 30)};
}

}  // namespace

std::string encode_config(const ConfigRecord& c) {
    // The fields below cover all 318 bytes without a gap, so none of these zeros is left by
    // omission.
    std::string r(kConfigRecordSize, '\0');
    base::put_i16(r, 0, c.first_month);
    base::put_i16(r, 2, c.printer);
    base::put_i16(r, 4, c.port);
    put_slot(r, 6, 10, c.report_font);
    put_slot(r, 40, 44, c.wide_font);
    base::put_text(r, 74, 30, c.soft_font_dir);
    base::put_text(r, 104, 68, c.reserved, '\0');
    base::put_i16(r, 172, c.backup_method);
    base::put_i16(r, 174, c.country);
    base::put_i16(r, 176, c.fiscal_offset);
    base::put_text(r, 178, 1, c.job_letter);
    put_slot(r, 179, 183, c.title_font);
    base::put_text(r, 213, 6, c.printer_id, '\0');
    base::put_i16(r, 219, c.error_sound);
    base::put_i16(r, 221, c.directory_display);
    base::put_i16(r, 223, c.lines_per_page);
    base::put_text(r, 225, 93, c.unused, '\0');
    return r;
}

ConfigRecord decode_config(std::string_view bytes) {
    // Starting from the encoded defaults lets a short input be laid over them. With 200 bytes,
    // offsets 200 to 317 keep their defaults, and the title soft-font name at 183 takes 17 bytes
    // from the input and 13 from the default.
    std::string r = encode_config(ConfigRecord{});
    // Both lengths are cut to the record size, so r stays 318 bytes and anything after the first
    // record is ignored.
    r.replace(0, std::min(bytes.size(), r.size()), bytes.substr(0, r.size()));
    ConfigRecord c;
    c.first_month = base::get_i16(r, 0);
    c.printer = base::get_i16(r, 2);
    c.port = base::get_i16(r, 4);
    c.report_font = get_slot(r, 6, 10);
    c.wide_font = get_slot(r, 40, 44);
    c.soft_font_dir = base::get_text(r, 74, 30);
    c.reserved = base::get_text(r, 104, 68);
    c.backup_method = base::get_i16(r, 172);
    c.country = base::get_i16(r, 174);
    c.fiscal_offset = base::get_i16(r, 176);
    c.job_letter = base::get_text(r, 178, 1);
    c.title_font = get_slot(r, 179, 183);
    c.printer_id = base::get_text(r, 213, 6);
    c.error_sound = base::get_i16(r, 219);
    c.directory_display = base::get_i16(r, 221);
    c.lines_per_page = base::get_i16(r, 223);
    c.unused = base::get_text(r, 225, 93);
    return c;
}

}  // namespace data
